#include "files/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <vector>

#include "text/skorva_error.h"

namespace fs = std::filesystem;

namespace {

std::atomic<long long> fail_after_bytes{-1};
std::atomic<bool> no_temp_file{false};

// An output buffer over a file descriptor that remembers the first error.
class Fd_Buffer : public std::streambuf {
public:
    explicit Fd_Buffer(int fd) : fd_(fd), buffer_(1 << 16) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    int error() const { return error_; }
    bool Flush() { return Drain() && error_ == 0; }

protected:
    int_type overflow(int_type ch) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        if (error_) return false;
        const char* p = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0) {
            std::size_t chunk = left;
            const long long limit = fail_after_bytes.load();
            if (limit >= 0) {
                if (written_ >= limit) {
                    error_ = ENOSPC;
                    return false;
                }
                chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(limit - written_));
            }
            const ssize_t n = ::write(fd_, p, chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                error_ = errno;
                return false;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
            written_ += n;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    int fd_;
    std::vector<char> buffer_;
    int error_ = 0;
    long long written_ = 0;
};

[[noreturn]] void Fail(const std::string& path, Err reason, std::vector<std::string> values = {}) {
    Skorva_Error e(reason, std::move(values));
    e.Add_Context(Err::ctx_write_file, {path});
    throw e;
}

// A failure of the system, by its error number: the common ones worded, any
// other with its number (and the system's English text).
[[noreturn]] void Fail(const std::string& path, int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        Fail(path, Err::write_no_permission);
    case ENOSPC:
    case EDQUOT:
        Fail(path, Err::write_disk_full);
    case ENOENT:
    case ENOTDIR:
        Fail(path, Err::write_no_folder);
    case EROFS:
        Fail(path, Err::write_read_only);
    case EISDIR:
        Fail(path, Err::write_is_folder);
    case ELOOP:
        Fail(path, Err::write_link_loop);
    default:
        Fail(path, Err::write_system_error, {std::to_string(error), std::strerror(error)});
    }
}

// The file a path finally names: symbolic links are followed (relative links
// from the folder that holds them); a dangling link names the file it would
// create.
fs::path Resolve_Links(const std::string& path) {
    fs::path p = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        fs::path target = fs::read_symlink(p, ec);
        if (ec) return p;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    Fail(path, Err::write_link_loop);
}

mode_t Current_Umask() {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

// Runs the writer into an open descriptor; false with errno-like code on failure.
int Write_To(int fd, const std::function<void(std::ostream&)>& write) {
    Fd_Buffer buffer(fd);
    std::ostream os(&buffer);
    write(os);
    os.flush();
    if (!buffer.Flush() || !os) return buffer.error() ? buffer.error() : EIO;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
    return 0;
}

} // namespace

namespace atomic_write_test {
void Set_Failure_After_Bytes(long long bytes) {
    fail_after_bytes = bytes;
}
void Set_No_Temp_File(bool on) {
    no_temp_file = on;
}
} // namespace atomic_write_test

void Write_File_Atomically(const std::string& path,
                           const std::function<void(std::ostream&)>& write) {
    TOutputSet set;
    set.Write(path, write);
    set.Commit();
}

TOutputSet::~TOutputSet() {
    Discard();
}

void TOutputSet::Discard() {
    for (const TStaged& s : staged_)
        if (!s.temp.empty()) ::unlink(s.temp.c_str());
    staged_.clear();
}

void TOutputSet::Write(const std::string& path, const std::function<void(std::ostream&)>& write) {
    if (path.empty()) Fail(path, Err::write_no_name);
    const fs::path target = Resolve_Links(path);

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) Fail(path, Err::write_is_folder);

    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string temp = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();

    // A device or pipe is written as it is, never replaced by a regular file.
    const bool special = exists && !S_ISREG(st.st_mode);
    int fd = -1;
    if (!no_temp_file && !special) {
        fd = ::mkstemp(temp.data());
        // No temporary file beside a file that is not there yet: nowhere to
        // write it.
        if (fd < 0 && !exists) Fail(path, errno);
    }
    if (fd < 0) {
        // No temporary file beside the target: Commit writes it in place.
        if (exists && ::access(target.c_str(), W_OK) != 0) Fail(path, errno);
        std::ostringstream content;
        write(content);
        staged_.push_back({path, target.string(), std::string(), std::move(content).str()});
        return;
    }

    auto discard = [&]() {
        ::close(fd);
        ::unlink(temp.c_str());
    };
    // The new file gets the old one's permissions (and owner, where allowed),
    // or those a newly created file would get.
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~Current_Umask());
    if (::fchmod(fd, mode) != 0) {
        const int e = errno;
        discard();
        Fail(path, e);
    }
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not allowed to give the file away: keep our own ownership.
        }
    }

    int err = 0;
    try {
        err = Write_To(fd, write);
    } catch (...) {
        discard();
        throw;
    }
    if (err) {
        discard();
        Fail(path, err);
    }
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        Fail(path, e);
    }
    staged_.push_back({path, target.string(), std::move(temp), std::string()});
}

void TOutputSet::Commit() {
    // The outputs written in place first: a failure among them comes before
    // any target was replaced.
    for (TStaged& s : staged_) {
        if (!s.temp.empty()) continue;
        const int fd = ::open(s.target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) Fail(s.path, errno);
        int err = Write_To(fd, [&s](std::ostream& out) {
            out.write(s.content.data(), std::streamsize(s.content.size()));
        });
        if (::close(fd) != 0 && err == 0) err = errno;
        if (err) Fail(s.path, err);
        s.content = std::string();
    }
    for (TStaged& s : staged_) {
        if (s.temp.empty()) continue;
        if (::rename(s.temp.c_str(), s.target.c_str()) != 0) Fail(s.path, errno);
        s.temp.clear();
    }
    staged_.clear();
}

namespace {

// A path with its symbolic links followed, absolute, "." and ".." resolved
// (through the folders that exist).
fs::path Resolved_Path(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(Resolve_Links(path), ec);
    if (ec) return fs::path(path).lexically_normal();
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

} // namespace

bool Same_File(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    const bool a_exists = ::stat(a.c_str(), &sa) == 0;
    const bool b_exists = ::stat(b.c_str(), &sb) == 0;
    if ((a_exists && S_ISCHR(sa.st_mode)) || (b_exists && S_ISCHR(sb.st_mode))) return false;
    if (a_exists && b_exists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return Resolved_Path(a) == Resolved_Path(b);
}

void Check_Output_Path(const std::string& path) {
    if (path.empty()) Fail(path, Err::write_no_name);
    const fs::path target = Resolve_Links(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Fail(path, Err::write_is_folder);
        if (!S_ISREG(st.st_mode)) return;
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    struct stat ds {};
    if (::stat(dir.c_str(), &ds) != 0) Fail(path, errno);
    if (!S_ISDIR(ds.st_mode)) Fail(path, Err::write_no_folder);
    if (no_temp_file) Fail(path, Err::write_no_permission);
    if (::access(dir.c_str(), W_OK | X_OK) != 0) Fail(path, errno);
}
