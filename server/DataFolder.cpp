/*
 * Tries the system call first and reads errno after it, so something that already exists is told
 * apart from a real failure without a separate lookup beforehand.
 */
#include "server/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace shrine_server {

namespace {

[[noreturn]] void Refuse(const std::filesystem::path& path, const std::string& why) {
    throw std::runtime_error("data folder " + path.string() + ": " + why);
}

}  // namespace

void DataFolder::Prepare(const std::filesystem::path& dir) {
    if (dir.has_parent_path()) {
        std::filesystem::create_directories(dir.parent_path());
    }
    // The umask can only take bits away from 0700, so a folder made here skips the checks below.
    if (::mkdir(dir.c_str(), 0700) == 0) {
        return;
    }
    if (errno != EEXIST) {
        Refuse(dir, std::strerror(errno));
    }
    struct stat info {};
    // EEXIST also comes back for a plain file. stat follows links, so a link is judged by the
    // folder it leads to.
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Refuse(dir, "not a folder");
    }
    if (info.st_uid != ::geteuid()) {
        Refuse(dir, "belongs to another user; give a folder of your own");
    }
    // Mode 0775 has the group write bit and is refused; 0755 passes.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", info.st_mode & 07777);
        Refuse(dir, std::string("others can write to it (mode ") + mode +
                        "); give a folder of your own, for example one inside it");
    }
}

void DataFolder::CreateOwnerOnly(const std::filesystem::path& file) {
    // With O_EXCL an existing file fails with EEXIST and keeps its content and mode.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        throw std::runtime_error("cannot create " + file.string() + ": " + std::strerror(errno));
    }
}

}  // namespace shrine_server
