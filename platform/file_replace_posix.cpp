/*
 * Implements the POSIX side of writing a file without losing the old one. Find_Target resolves
 * symbolic links and classifies what the final name is. TFileWriter is then opened either on a
 * mkstemp temporary beside the target or on the target itself, written, and flushed and closed by
 * Finish; Replace_Target renames the temporary over the target. The members handle_ and temp_
 * record what Discard must still close and unlink, so a temporary that was never renamed is
 * removed.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_replace.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Error 0 means no fault; only errors left unmapped carry strerror's text.
TFileFault Fault_Of(int error) {
    switch (error) {
    case 0:
        return {};
    case EACCES:
    case EPERM:
        return {File_Fault::no_permission, error, {}};
    case ENOSPC:
    case EDQUOT:
        return {File_Fault::disk_full, error, {}};
    case ENOENT:
    case ENOTDIR:
        return {File_Fault::no_folder, error, {}};
    case EROFS:
        return {File_Fault::read_only, error, {}};
    case EISDIR:
        return {File_Fault::is_folder, error, {}};
    case ELOOP:
        return {File_Fault::link_loop, error, {}};
    default:
        return {File_Fault::other, error, std::strerror(error)};
    }
}

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// umask can only be read by setting it, so it is set to 022 and the old mask is put back at once.
mode_t Current_Umask() {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

} // namespace

// Relative links are followed from the folder that holds them.
TFileFault Find_Target(const std::string& path, TFileTarget& target) {
    fs::path p = path;
    // After 40 links have been followed the chain counts as a loop; a name that is not a link, or
    // whose link cannot be read, ends the walk.
    for (int depth = 0;; ++depth) {
        if (depth == 40) return Fault_Of(ELOOP);
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        // For example, a link "d/a" pointing to "b" leads on to "d/b".
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    target = TFileTarget{};
    target.path = p.string();
    struct stat st {};
    // A dangling name leaves exists false, and path names the file it would create.
    if (::stat(target.path.c_str(), &st) == 0) {
        target.exists = true;
        target.folder = S_ISDIR(st.st_mode);
        target.regular = S_ISREG(st.st_mode);
        target.character = S_ISCHR(st.st_mode);
    }
    return {};
}

bool Same_Existing_File(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

TFileFault Check_Writable(const std::string& path, bool folder) {
    // A folder needs write and search rights to take a new file.
    if (::access(path.c_str(), folder ? (W_OK | X_OK) : W_OK) != 0) return Fault_Of(errno);
    return {};
}

TFileWriter::~TFileWriter() {
    Discard();
}

void TFileWriter::Discard() noexcept {
    // Resetting both members makes a second call do nothing.
    if (handle_ >= 0) ::close(Fd(handle_));
    handle_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

TFileFault TFileWriter::Open_Beside(const TFileTarget& target, bool& made) {
    target_ = target.path;
    made = false;
    fs::path dir = fs::path(target.path).parent_path();
    if (dir.empty()) dir = ".";
    std::string temp =
        (dir / ("." + fs::path(target.path).filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fault_Of(errno);
    made = true;
    handle_ = fd;
    temp_ = temp;
    // The new file gets the old one's permissions (and owner, where allowed),
    // or those a newly created file would get.
    struct stat st {};
    const bool exists = ::stat(target.path.c_str(), &st) == 0;
    // With no target and umask 022, this gives 0644.
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~Current_Umask());
    if (::fchmod(fd, mode) != 0) {
        const int error = errno;
        Discard();
        return Fault_Of(error);
    }
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not allowed to give the file away: keep our own ownership.
        }
    }
    return {};
}

TFileFault TFileWriter::Open_In_Place(const TFileTarget& target) {
    target_ = target.path;
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return Fault_Of(errno);
    handle_ = fd;
    return {};
}

TFileFault TFileWriter::Write(const char* data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop advances and retries after
        // interruption.
        const ssize_t n = ::write(Fd(handle_), data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fault_Of(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

TFileFault TFileWriter::Finish() {
    // A device or pipe cannot be synced (EINVAL), nor a read-only mount.
    int error = 0;
    // The fsync error is kept first; a close error is reported only when fsync gave none.
    if (::fsync(Fd(handle_)) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (::close(Fd(handle_)) != 0 && error == 0) error = errno;
    handle_ = -1;
    return Fault_Of(error);
}

TFileFault TFileWriter::Replace_Target() {
    // temp_ is cleared only on success, so a failed rename leaves the temporary for Discard to
    // unlink.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fault_Of(errno);
    temp_.clear();
    return {};
}

} // namespace platform
