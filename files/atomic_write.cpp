#include "files/atomic_write.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <sstream>
#include <streambuf>
#include <vector>

#include "platform/file_replace.h"
#include "platform/utf8_path.h"
#include "text/skorva_error.h"

namespace fs = std::filesystem;

using platform::File_Fault;
using platform::TFileFault;

namespace {

std::atomic<long long> fail_after_bytes{-1};
std::atomic<bool> no_temp_file{false};

// An output buffer over a file being written that remembers the first fault.
class TWriterBuffer : public std::streambuf {
public:
    explicit TWriterBuffer(platform::TFileWriter& file) : file_(file), buffer_(1 << 16) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    const TFileFault& fault() const { return fault_; }
    bool Flush() { return Drain() && !fault_; }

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
        if (fault_) return false;
        const char* p = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        const long long limit = fail_after_bytes.load();
        if (limit >= 0) {
            // The failure seam: the disk is full after `limit` bytes.
            const std::size_t room =
                written_ >= limit ? 0 : static_cast<std::size_t>(limit - written_);
            if (left > room) {
                fault_ = file_.Write(p, room);
                if (!fault_) fault_ = TFileFault{File_Fault::disk_full, 0, {}};
                written_ += static_cast<long long>(room);
                return false;
            }
        }
        fault_ = file_.Write(p, left);
        if (fault_) return false;
        written_ += static_cast<long long>(left);
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    platform::TFileWriter& file_;
    std::vector<char> buffer_;
    TFileFault fault_;
    long long written_ = 0;
};

[[noreturn]] void Fail(const std::string& path, Err reason, std::vector<std::string> values = {}) {
    Skorva_Error e(reason, std::move(values));
    e.Add_Context(Err::ctx_write_file, {path});
    throw e;
}

// A failure of the system: the common ones worded, any other with its number
// (and the system's English text).
[[noreturn]] void Fail(const std::string& path, const TFileFault& fault) {
    switch (fault.kind) {
    case File_Fault::no_permission:
        Fail(path, Err::write_no_permission);
    case File_Fault::disk_full:
        Fail(path, Err::write_disk_full);
    case File_Fault::no_folder:
        Fail(path, Err::write_no_folder);
    case File_Fault::read_only:
        Fail(path, Err::write_read_only);
    case File_Fault::is_folder:
        Fail(path, Err::write_is_folder);
    case File_Fault::link_loop:
        Fail(path, Err::write_link_loop);
    case File_Fault::none:
    case File_Fault::other:
        break;
    }
    Fail(path, Err::write_system_error, {std::to_string(fault.code), fault.text});
}

// Runs the writer into the open file and flushes it to the disk.
TFileFault Write_To(platform::TFileWriter& file, const std::function<void(std::ostream&)>& write) {
    TWriterBuffer buffer(file);
    std::ostream os(&buffer);
    write(os);
    os.flush();
    if (!buffer.Flush() || !os) {
        if (buffer.fault()) return buffer.fault();
        return TFileFault{File_Fault::other, 0, "the output stream failed"};
    }
    return file.Finish();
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

struct TOutputSet::TStaged {
    std::string path; // as the user gave it, for messages
    platform::TFileTarget target;
    std::unique_ptr<platform::TFileWriter> temp; // beside the target; null when written in place
    std::string content;
};

TOutputSet::TOutputSet() = default;

TOutputSet::~TOutputSet() {
    Discard();
}

void TOutputSet::Discard() {
    staged_.clear(); // each writer removes its temporary file
}

void TOutputSet::Write(const std::string& path, const std::function<void(std::ostream&)>& write) {
    if (path.empty()) Fail(path, Err::write_no_name);
    platform::TFileTarget target;
    if (const TFileFault f = platform::Find_Target(path, target)) Fail(path, f);
    if (target.folder) Fail(path, Err::write_is_folder);

    // A device or pipe is written as it is, never replaced by a regular file.
    const bool special = target.exists && !target.regular;
    auto file = std::make_unique<platform::TFileWriter>();
    bool beside = false;
    if (!no_temp_file && !special) {
        const TFileFault why = file->Open_Beside(target, beside);
        if (beside && why) Fail(path, why);
        // No temporary file beside a file that is not there yet: nowhere to
        // write it.
        if (!beside && !target.exists) Fail(path, why);
    }
    if (!beside) {
        // No temporary file beside the target: Commit writes it in place.
        if (target.exists) {
            if (const TFileFault f = platform::Check_Writable(target.path, false)) Fail(path, f);
        }
        std::ostringstream content;
        write(content);
        staged_.push_back(
            std::make_unique<TStaged>(TStaged{path, target, nullptr, std::move(content).str()}));
        return;
    }
    // (a writer that throws leaves the temporary file to the writer's end)
    if (const TFileFault f = Write_To(*file, write)) Fail(path, f);
    staged_.push_back(std::make_unique<TStaged>(TStaged{path, target, std::move(file), {}}));
}

void TOutputSet::Commit() {
    // The outputs written in place first: a failure among them comes before
    // any target was replaced.
    for (auto& s : staged_) {
        if (s->temp) continue;
        platform::TFileWriter file;
        if (const TFileFault f = file.Open_In_Place(s->target)) Fail(s->path, f);
        const TFileFault f = Write_To(file, [&s](std::ostream& out) {
            out.write(s->content.data(), std::streamsize(s->content.size()));
        });
        if (f) Fail(s->path, f);
        s->content = std::string();
    }
    for (auto& s : staged_) {
        if (!s->temp) continue;
        if (const TFileFault f = s->temp->Replace_Target()) Fail(s->path, f);
        s->temp.reset();
    }
    staged_.clear();
}

namespace {

// A path with its symbolic links followed, absolute, "." and ".." resolved
// (through the folders that exist).
fs::path Resolved_Path(const std::string& path) {
    platform::TFileTarget target;
    const fs::path followed = platform::Find_Target(path, target)
                                  ? platform::Utf8_Path(path)
                                  : platform::Utf8_Path(target.path);
    std::error_code ec;
    const fs::path absolute = fs::absolute(followed, ec);
    if (ec) return followed.lexically_normal();
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

bool Is_Character_Device(const std::string& path) {
    platform::TFileTarget target;
    return !platform::Find_Target(path, target) && target.character;
}

} // namespace

bool Same_File(const std::string& a, const std::string& b) {
    if (Is_Character_Device(a) || Is_Character_Device(b)) return false;
    platform::TFileTarget ta, tb;
    platform::Find_Target(a, ta);
    platform::Find_Target(b, tb);
    if (ta.exists && tb.exists) return platform::Same_Existing_File(a, b);
    return Resolved_Path(a) == Resolved_Path(b);
}

void Check_Output_Path(const std::string& path) {
    if (path.empty()) Fail(path, Err::write_no_name);
    platform::TFileTarget target;
    if (const TFileFault f = platform::Find_Target(path, target)) Fail(path, f);
    if (target.exists) {
        if (target.folder) Fail(path, Err::write_is_folder);
        if (!target.regular) return;
    }
    fs::path dir = platform::Utf8_Path(target.path).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    const fs::file_status ds = fs::status(dir, ec);
    if (!fs::exists(ds)) Fail(path, Err::write_no_folder);
    if (!fs::is_directory(ds)) Fail(path, Err::write_no_folder);
    if (no_temp_file) Fail(path, Err::write_no_permission);
    if (const TFileFault f = platform::Check_Writable(platform::Path_Utf8(dir), true))
        Fail(path, f);
}
