#include "lineHoldPosix.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "../serialPort.h"
#include "ttySettingsPosix.h"

namespace platform {

namespace {

// The flags to put back, or -1 when nothing changed: the flag was set
// already, or the driver has no such setting (a pseudo-terminal) or
// refuses it.
int AskLowLatency(int fd) {
    serial_struct settings{};
    if (Ioctl(fd, TIOCGSERIAL, &settings) < 0 || (settings.flags & ASYNC_LOW_LATENCY)) return -1;
    const int before = settings.flags;
    settings.flags |= ASYNC_LOW_LATENCY;
    return Ioctl(fd, TIOCSSERIAL, &settings) == 0 ? before : -1;
}

// "minicom (process 4711)" for a process that has the device open, as far
// as /proc shows this user; empty when none is seen. Processes come and go
// while it looks: every step takes its error instead of throwing.
TMessage HolderOf(const std::string& device) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = fs::canonical(device, error);
    if (error) return {};
    const std::string self = std::to_string(::getpid());
    const fs::directory_iterator end;
    for (fs::directory_iterator process("/proc", error); !error && process != end; process.increment(error)) {
        const std::string pid = process->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        std::error_code gone;
        for (fs::directory_iterator fd(process->path() / "fd", gone); !gone && fd != end; fd.increment(gone)) {
            std::error_code unreadable;
            if (fs::read_symlink(fd->path(), unreadable) != target) continue;
            std::string name;
            std::getline(std::ifstream(process->path() / "comm"), name);
            return Text("{1} (process {2})", {name.empty() ? Text("a program") : TMessage(name), pid});
        }
    }
    return {};
}

// The name of a user or group id, or the number where the system has none.
// The reentrant calls: several ports may be opened at once.
std::string UserName(uid_t id) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    return ::getpwuid_r(id, &entry, buffer, sizeof buffer, &found) == 0 && found ? found->pw_name : std::to_string(id);
}
std::string GroupName(gid_t id) {
    group entry{};
    group* found = nullptr;
    char buffer[4096];
    return ::getgrgid_r(id, &entry, buffer, sizeof buffer, &found) == 0 && found ? found->gr_name : std::to_string(id);
}

// The device's owner, group and mode, and who could use it: the members of
// a group that may read and write it (root's group does not count: no one
// should join it for this), else no one but its owner.
TMessage DeniedText(const std::string& device) {
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0) return Text("permission denied");
    const std::string groupName = GroupName(st.st_gid);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    const std::string owner = UserName(st.st_uid) + ":" + groupName + " " + mode;
    const bool groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP) && st.st_gid != 0;
    if (groupMayUse)
        return Text(
            "permission denied: the device is {1} (add the user to the group {2}: sudo adduser $USER {2}, "
            "then log in again)",
            {owner, groupName});
    return Text(
        "permission denied: the device is {1} (no group may use it: a udev rule must give it to one, such "
        "as dialout with MODE 0660, or the program must run as its owner)",
        {owner});
}

}  // namespace

TMessage OpenFailureOf(const std::string& device, int error) {
    if (error == EACCES || error == EPERM) return DeniedText(device);
    if (error == EBUSY) {
        const TMessage holder = HolderOf(device);
        if (!holder.empty()) return Text("another program holds it: {1}", {holder});
    }
    return OpenFailure(error);
}

TMessage OpenFailure(int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO: return Text("it does not exist (is the adapter plugged in?)");
        case EACCES:
        case EPERM: return Text("permission denied (is the user in the group that owns the device, often dialout?)");
        case EBUSY: return Text("another program holds it");
        default: return TMessage(std::strerror(error));
    }
}

THeldLine HoldLine(const std::string& device, TMessage& failure) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = OpenFailureOf(device, errno);
        return {};
    }
    if (!IsTty(fd)) {
        failure = Text("it is not a serial line");
        ::close(fd);
        return {};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) < 0) {
        failure = OpenFailureOf(device, errno == EWOULDBLOCK ? EBUSY : errno);
        ::close(fd);
        return {};
    }
    Ioctl(fd, TIOCEXCL, nullptr);
    return {fd, LowLatencyWanted() ? AskLowLatency(fd) : -1};
}

void LetLineGo(const THeldLine& line) {
    if (line.fd < 0) return;
    // The exclusive mode would outlive this descriptor on a pty whose other
    // side stays open.
    Ioctl(line.fd, TIOCNXCL, nullptr);
    if (line.serialFlagsBefore >= 0) {
        serial_struct settings{};
        if (Ioctl(line.fd, TIOCGSERIAL, &settings) == 0) {
            settings.flags = line.serialFlagsBefore;
            Ioctl(line.fd, TIOCSSERIAL, &settings);
        }
    }
    ::close(line.fd);
}

}  // namespace platform
