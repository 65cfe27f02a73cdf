// Property lists on disk: reading with a verdict, atomic saves, and the
// files a save or a repair leaves next to the real one.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/resources/PropertyList.h"

namespace engine::PropertyList {

namespace {

constexpr const char* kTag = "resources";
// writeValueMap builds temporary names from this infix and the random length, and
// removeStaleTemporaries recognises them by both. Changing either leaves older leftovers
// unrecognised.
constexpr const char* kTempInfix = ".tmp-";
constexpr std::size_t kTempRandom = 6;  // mkstemp's XXXXXX

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The slash stays, so "/a.plist" gives "/" and "save/a.plist" gives "save/"; a bare name gives
    // "." without one.
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    // Widened before multiplying, as nanoseconds since 1970 do not fit in 32 bits: 2 s and 5 ns
    // give 2000000005.
    s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// Makes a rename or a link in the folder survive a power cut.
void syncFolder(const std::string& path) {
    // fsync on a file does not cover its name in the folder, so the folder is synced as well. This
    // is best effort: the rename or link is already done, and a failure here is not reported.
    const int dirFd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    ::fsync(dirFd);
    ::close(dirFd);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        // write may take only part of the data, so the loop goes on from where it stopped. A
        // signal before any byte was written is no failure.
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The bytes of an open file; false on a read error.
bool readAll(int fd, std::string& out, std::size_t limit) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
        // Bounds the memory used: at most one buffer beyond the limit is held.
        if (out.size() > limit) return true;  // grew while read: the caller sees it is too big
    }
}

// A copy where a hard link cannot be made; `aside` must not exist.
bool copyFile(const std::string& from, const std::string& aside) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    // O_EXCL refuses a name already taken, and setAside answers that EEXIST with the next number.
    const int out = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(out, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    // The calls stand left of the && so that they run even after a failed copy: the descriptor
    // must be closed either way, and a late write error may show up only here.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    // A partial copy must not be left looking like a complete one.
    if (!ok) ::unlink(aside.c_str());
    return ok;
}

}  // namespace

bool stampOf(const std::string& path, FileStamp& out) {
    struct stat st {};
    // Follows a symbolic link to its target; on failure `out` is left untouched.
    if (::stat(path.c_str(), &st) != 0) return false;
    out = stampOf(st);
    return true;
}

const char* statusName(ReadStatus status) {
    switch (status) {
    case ReadStatus::Ok: return "ok";
    case ReadStatus::Missing: return "missing";
    case ReadStatus::Damaged: return "damaged";
    case ReadStatus::Unreadable: return "unreadable";
    }
    return "?";
}

// Opens once and works on the descriptor, so the size check, the content and the stamp belong to
// one file even if a save renames another over the path meanwhile. The strict parse is tried
// first, and salvage only after it fails.
ReadResult read(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // Non-blocking: a pipe put in the file's place must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        // A missing folder on the way also gives ENOENT and so counts as Missing.
        result.status = err == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        if (err != ENOENT) result.problem = std::strerror(err);
        return result;
    }
    struct stat st {};
    std::string xml;
    if (::fstat(fd, &st) != 0) {
        result.status = ReadStatus::Unreadable;
        result.problem = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::Unreadable;
        result.problem = "not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        result.status = ReadStatus::Damaged;
        result.problem = "larger than " + std::to_string(maxBytes) + " bytes";
    } else if (!readAll(fd, xml, maxBytes)) {
        result.status = ReadStatus::Unreadable;
        result.problem = std::strerror(errno);
    } else if (xml.size() > maxBytes) {
        result.status = ReadStatus::Damaged;
        result.problem = "larger than " + std::to_string(maxBytes) + " bytes";
    } else if (xml.empty()) {
        result.status = ReadStatus::Damaged;
        result.problem = "empty";
    } else if (parseXml(xml, result.map)) {
        result.status = ReadStatus::Ok;
    } else {
        result.status = ReadStatus::Damaged;
        salvageXml(xml, result.map, &result.problem);
    }
    // The stamp was taken before reading, so a change made to the file during the read shows as a
    // difference from a later stamp.
    if (result.status == ReadStatus::Ok || result.status == ReadStatus::Damaged) result.stamp = stampOf(st);
    ::close(fd);
    return result;
}

ValueMap readValueMap(const std::string& path) {
    ReadResult r = read(path);
    // A missing file is normal on a first run and is not logged.
    if (r.status == ReadStatus::Damaged || r.status == ReadStatus::Unreadable)
        logLine(kTag, std::string(statusName(r.status)) + " property list " + path + ": " + r.problem);
    // The move is needed: a member of a local is not moved on return by itself, and the map would
    // be copied.
    return std::move(r.map);
}

bool writeValueMap(const ValueMap& map, const std::string& path) {
    // Such a path names no file to replace.
    if (path.empty() || path.back() == '/') return false;
    const std::string xml = toXml(map);
    // The temporary sits beside the target because rename cannot cross file systems. mkostemp
    // replaces the X's in place, so `temp` then holds the real name.
    std::string temp = path + kTempInfix + std::string(kTempRandom, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        logLine(kTag, "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, xml.data(), xml.size());
    // mkostemp creates the file readable by its owner only; fchmod sets the mode regardless of the
    // umask.
    ok = ok && ::fchmod(fd, 0644) == 0;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // empty or partial file.
    ok = ok && ::fsync(fd) == 0;
    // Closed whatever happened before, so a failed save does not leak the descriptor.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        logLine(kTag, "cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(path);
    return true;
}

int removeStaleTemporaries(const std::string& path) {
    const std::string prefix = nameOf(path) + kTempInfix;
    const std::string folder = folderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // For "a.plist" the prefix "a.plist.tmp-" has 12 characters, so only names of exactly 18
        // match; longer names with the same start are left alone.
        if (name.size() != prefix.size() + kTempRandom || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string full = (folder.back() == '/' ? folder : folder + "/") + name;
        struct stat st {};
        // lstat does not follow links, so only regular files are removed and a symbolic link of
        // that name stays.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0) logLine(kTag, "removed " + std::to_string(removed) + " unfinished save(s) of " + path);
    return removed;
}

std::string setAside(const std::string& path) {
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    ::gmtime_r(&now, &utc);
    std::strftime(when, sizeof when, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".damaged-" + when;
    // The time has whole seconds, so a second call within the same second finds the name taken and
    // tries "-2", then on up to "-100".
    for (int n = 1; n <= 100; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        // link fails on an existing name, so an earlier copy is not overwritten. The link keeps
        // the old content through a later writeValueMap, which renames a new file over `path`
        // instead of writing into this one.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            syncFolder(path);
            return aside;
        }
        const int err = errno;
        if (err == EEXIST) continue;
        // No hard links on this file system: a copy does as well.
        if (err == EPERM || err == EXDEV || err == EMLINK || err == ENOTSUP || err == EOPNOTSUPP) {
            if (copyFile(path, aside)) {
                syncFolder(path);
                return aside;
            }
            // The name was taken between the link attempt and the copy, so try the next.
            if (errno == EEXIST) continue;
        }
        logLine(kTag, "cannot set " + path + " aside: " + std::strerror(err));
        return {};
    }
    logLine(kTag, "cannot set " + path + " aside: too many copies already");
    return {};
}

}  // namespace engine::PropertyList
