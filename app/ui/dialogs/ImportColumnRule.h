#pragma once
// Which data columns one text import may bring together, apart from the
// wizard's widgets. Effort and catch (Effort, Catch Wt, Catch Nums) shut
// out the abundance index and its variance, and the reverse: the data set
// takes an index as the catch of one unit of effort and writes its catch
// and effort columns from it.
#include <cstdint>
#include <string>
#include <vector>

// Data column k (1 to 9) may join the data columns that userColRef (one
// entry per text column, 0 for none) assigns.
bool IsImportColumnAllowed(int32_t k, const std::vector<int32_t>& userColRef);

// Why the rule leaves data columns out of the list: which are shut out and
// which text columns (by heading) shut them out; empty when none is.
std::string NotOfferedNote(const std::vector<std::string>& headings,
                           const std::vector<int32_t>& userColRef);
