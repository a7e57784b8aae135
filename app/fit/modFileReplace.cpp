/*
 * Replaces a file's contents in one step by copying the source to a temporary file beside the
 * destination and renaming it over. Until the rename, the destination keeps its old contents, and
 * a failure removes the temporary file. The source is only read and stays in place.
 */
#include "modFileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

#include "MErrors.h"

namespace fs = std::filesystem;

namespace {

// Closes and removes the new file unless it was renamed into place.
class PendingFile {
  public:
    PendingFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~PendingFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    // Closing reports what a delayed write could not do.
    int Close() {
        // The descriptor is forgotten even when close fails, so the destructor does not close it
        // again.
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }
    // After the rename the temporary name is no longer ours to unlink.
    void Release() { name_.clear(); }

  private:
    int fd_;
    std::string name_;
};

class InputFile {
  public:
    explicit InputFile(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

void CopyAll(int from, int to) {
    std::array<char, 65536> buf{};
    for (;;) {
        const ssize_t got = ::read(from, buf.data(), buf.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            ApiRaise(errno);
        }
        if (got == 0) return;
        ssize_t done = 0;
        // A write may take only part of the buffer: if 40000 of 65536 bytes go out, the next call
        // sends the remaining 25536.
        while (done < got) {
            const ssize_t put = ::write(to, buf.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                ApiRaise(errno);
            }
            done += put;
        }
    }
}

// The mode a newly created file would get.
mode_t DefaultMode() {
    // umask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

void ReplaceFileWith(const std::string& source, const std::string& destination) {
    fs::path dest(destination);
    std::error_code ec;
    // Renaming over a link would replace the link itself, so its target is replaced instead.
    if (fs::is_symlink(dest, ec)) {
        dest = fs::canonical(dest, ec);
        if (ec) ApiRaise(ec.value());
    }
    struct stat old {};
    const bool existed = ::stat(dest.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) ApiRaise(errno);

    InputFile in(source);
    if (in.fd() < 0) ApiRaise(errno);

    // The same folder keeps both names on one file system, which rename requires.
    const fs::path folder = dest.has_parent_path() ? dest.parent_path() : fs::path(".");
    // Built by appending: a sum of strings here draws a false -Wrestrict
    // alarm from the optimised build.
    std::string leaf = ".";
    leaf += dest.filename().string();
    leaf += ".XXXXXX";
    std::string name = (folder / leaf).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) ApiRaise(errno);
    PendingFile out(fd, name);

    CopyAll(in.fd(), out.fd());
    // mkstemp creates the file for its owner alone, so the old file's mode is carried over.
    if (::fchmod(out.fd(), existed ? (old.st_mode & 07777) : DefaultMode()) != 0) ApiRaise(errno);
    // The contents must reach the disk before the rename makes them the destination.
    if (::fsync(out.fd()) != 0) ApiRaise(errno);
    if (out.Close() != 0) ApiRaise(errno);
    if (::rename(out.name().c_str(), dest.c_str()) != 0) ApiRaise(errno);
    out.Release();

    // The rename itself reaches the disk with the folder's entry.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}
