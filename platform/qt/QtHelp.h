#pragma once
// Help: our own HTML help file shown in a help window at a context's topic.
#include <QPointer>
#include <QTextBrowser>

#include "SystemServices.h"

namespace mivo {

class QtHelp final : public IHelp {
  public:
    void ShowHelp(const std::string& helpFile, int32_t context) override;

    // The anchor of a context's topic in the help file.
    static QString TopicAnchor(int32_t context);

  private:
    QPointer<QTextBrowser> window_;
};

// The hourglass pointer while the program is busy.
class QtBusyPointer final : public IBusyPointer {
  public:
    void BusyPointer(bool busy) override;

  private:
    bool busy_ = false;
};

}  // namespace mivo
