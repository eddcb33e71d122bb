#include "record/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <fstream>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestavo {
namespace fs = std::filesystem;

namespace {

uint64_t own_pid() {
#if defined(_WIN32)
    return static_cast<uint64_t>(_getpid());
#else
    return static_cast<uint64_t>(getpid());
#endif
}

// Names of the temporary files this process is writing right now; a sweep leaves them alone,
// and a second write at the same moment picks another name.
std::mutex in_flight_mutex;
std::set<std::string> in_flight;

// A pid or counter of a temporary file's name: digits without a leading zero.
std::optional<uint64_t> name_number(std::string_view text) {
    if (text.empty() || text.size() > 18 || text[0] == '0') return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return v;
}

bool process_alive(uint64_t pid) {
#if defined(_WIN32)
    if (pid > 0xFFFFFFFFull) return false;  // wider than a Windows process id
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
    bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    if (pid > static_cast<uint64_t>(std::numeric_limits<pid_t>::max())) return false;
    // Another user's live process answers EPERM: only "no such process" means the writer is gone.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

// The ending a cut temporary name keeps, so the sweep still knows what it was for.
std::string_view kept_ending(std::string_view target) {
    for (std::string_view ending : {std::string_view(".json.bak"), std::string_view(".json")})
        if (target.size() > ending.size() && target.ends_with(ending)) return ending;
    return {};
}

[[noreturn]] void fail(const fs::path& path, int error) {
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
}

#if !defined(_WIN32)

FileRead refused(FileRead::Fault fault, int error = 0) {
    FileRead out;
    out.fault = fault;
    out.error = error;
    return out;
}

FileRead::Fault kind_of(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return FileRead::Fault::folder;
    if (!S_ISREG(st.st_mode)) return FileRead::Fault::not_regular;
    return FileRead::Fault::none;
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool write_all(int fd, std::string_view bytes) {
    errno = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

#endif

}  // namespace

#if defined(_WIN32)

FileRead read_file_capped(const fs::path& path) {
    FileRead out;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) {
        out.fault = FileRead::Fault::missing;
    } else if (fs::is_directory(st)) {
        out.fault = FileRead::Fault::folder;
    } else if (!fs::is_regular_file(st)) {
        out.fault = FileRead::Fault::not_regular;
    } else if (fs::file_size(path, ec) > MAX_SAVE_BYTES) {
        out.fault = FileRead::Fault::too_large;
    } else {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> buf(1 << 16);
        while (in && out.text.size() <= MAX_SAVE_BYTES) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            out.text.append(buf.data(), static_cast<std::size_t>(in.gcount()));
        }
        if (in.bad() || !in.eof()) out.fault = FileRead::Fault::unreadable;
        if (out.text.size() > MAX_SAVE_BYTES) out.fault = FileRead::Fault::too_large;
        if (out.fault != FileRead::Fault::none) out.text.clear();
    }
    return out;
}

#else

FileRead read_file_capped(const fs::path& path) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return refused(FileRead::Fault::missing);
        // A socket cannot be opened at all; a folder without read permission neither.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && kind_of(st) != FileRead::Fault::none)
            return refused(kind_of(st));
        return refused(FileRead::Fault::unreadable, error);
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return refused(FileRead::Fault::unreadable, errno);
    if (kind_of(st) != FileRead::Fault::none) return refused(kind_of(st));
    if (st.st_size > static_cast<off_t>(MAX_SAVE_BYTES)) return refused(FileRead::Fault::too_large);
    FileRead out;
    // One byte past the cap shows a file that grew while it was read.
    out.text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == out.text.size()) {
            if (got > MAX_SAVE_BYTES) return refused(FileRead::Fault::too_large);
            out.text.resize(std::min(MAX_SAVE_BYTES + 1, 2 * got + 4096));
        }
        const ssize_t n = ::read(file.fd, out.text.data() + got, out.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(FileRead::Fault::unreadable, errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > MAX_SAVE_BYTES) return refused(FileRead::Fault::too_large);
    out.text.resize(got);
    return out;
}

#endif

std::string_view cut_utf8(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    std::size_t end = max_bytes;
    // Back up over continuation bytes (10xxxxxx) to the start of the character they belong to.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string temp_file_name(std::string_view target, uint64_t pid, uint64_t n) {
    std::string tail = ".tmp-";
    tail.append(std::to_string(pid)).append("-").append(std::to_string(n));
    std::string_view ending;
    std::string_view stem = target;
    if (1 + target.size() + tail.size() > MAX_FILE_NAME) {
        ending = kept_ending(target);
        stem = cut_utf8(target.substr(0, target.size() - ending.size()),
                        MAX_FILE_NAME - 1 - ending.size() - tail.size());
    }
    std::string name = ".";
    name.append(stem).append(ending).append(tail);
    return name;
}

std::optional<uint64_t> temp_file_writer(std::string_view file) {
    std::size_t dash = file.rfind('-');
    if (file.empty() || file[0] != '.' || dash == std::string_view::npos) return std::nullopt;
    if (!name_number(file.substr(dash + 1))) return std::nullopt;
    std::string_view head = file.substr(0, dash);
    std::size_t mark = head.rfind(".tmp-");
    if (mark == std::string_view::npos || mark < 1) return std::nullopt;
    // A cut name keeps its target's ending, so the same rule covers whole and cut names.
    std::string_view target = head.substr(1, mark - 1);
    if (target.ends_with(".json.bak") && target.size() > 10 && target[0] == '.')
        target.remove_suffix(4);
    if (target.size() <= 5 || !target.ends_with(".json")) return std::nullopt;
    return name_number(head.substr(mark + 5));
}

void sweep_stale_temp_files(const fs::path& dir) {
    try {
        const uint64_t self = own_pid();
        std::vector<fs::path> stale;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            std::optional<uint64_t> pid = temp_file_writer(file);
            std::error_code fec;
            // Only files: the writer never makes a link, so a link with such a name is not its.
            if (!pid || !fs::is_regular_file(it->symlink_status(fec))) continue;
            bool gone = false;
            if (*pid == self) {
                std::lock_guard<std::mutex> lock(in_flight_mutex);
                gone = !in_flight.contains(file);
            } else {
                gone = !process_alive(*pid);
            }
            if (gone) stale.push_back(it->path());
        }
        for (const fs::path& p : stale) fs::remove(p, ec);
    } catch (...) {
        // Tidying up is never worth a failed save or an empty load list.
    }
}

namespace {

// A temporary name reserved for one write, released when the write is over.
class TempName {
  public:
    TempName(std::string_view target, uint64_t pid, uint64_t& n) {
        std::lock_guard<std::mutex> lock(in_flight_mutex);
        do {
            name_ = temp_file_name(target, pid, ++n);
        } while (in_flight.contains(name_));
        in_flight.insert(name_);
    }
    ~TempName() {
        std::lock_guard<std::mutex> lock(in_flight_mutex);
        in_flight.erase(name_);
    }
    TempName(const TempName&) = delete;
    TempName& operator=(const TempName&) = delete;

    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

// How many taken temporary names a write steps over before it gives up.
constexpr int TEMP_NAME_TRIES = 64;

}  // namespace

void write_file_atomic(const fs::path& path, std::string_view bytes) {
    sweep_stale_temp_files(path.has_parent_path() ? path.parent_path() : fs::path("."));
    const std::string target = path.filename().string();
    const uint64_t pid = own_pid();
    uint64_t n = 0;
    for (int attempt = 0; attempt < TEMP_NAME_TRIES; ++attempt) {
        const TempName temp(target, pid, n);
        const fs::path tmp = path.parent_path() / temp.name();
#if defined(_WIN32)
        int fd = -1;
        if (_wsopen_s(&fd, tmp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
                      _S_IREAD | _S_IWRITE) != 0) {
            if (errno == EEXIST) continue;
            fail(path, errno);
        }
        bool ok = _write(fd, bytes.data(), static_cast<unsigned>(bytes.size())) ==
                  static_cast<int>(bytes.size());
        int error = ok ? 0 : errno;
        if (ok && _commit(fd) != 0) ok = false, error = errno;
        if (_close(fd) != 0 && ok) ok = false, error = errno;
#else
        // O_EXCL | O_NOFOLLOW: always a new file, never one reached through a link at this name.
        const int fd =
            ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            fail(path, errno);
        }
        bool ok = write_all(fd, bytes);
        int error = ok ? 0 : (errno != 0 ? errno : EIO);
        if (ok && ::fsync(fd) != 0) ok = false, error = errno;
        if (::close(fd) != 0 && ok) ok = false, error = errno;
#endif
        if (ok) {
            std::error_code ec;
            fs::rename(tmp, path, ec);
            if (!ec) return;
            error = ec.value();
        }
        std::error_code ignored;
        fs::remove(tmp, ignored);
        fail(path, error);
    }
    throw std::runtime_error("cannot write " + path.string() + ": no free temporary name");
}

}  // namespace kestavo
