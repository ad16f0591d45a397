#pragma once
// The server's data folder: the database, which holds mail addresses, and the TLS keys.
// A new folder is made owner-only; an existing one keeps its mode, and one that others
// can write to, or that belongs to someone else, is refused rather than changed.

#include <filesystem>

namespace shrine_server {

class DataFolder {
  public:
    // Throws std::runtime_error naming the folder and what is wrong with it.
    static void Prepare(const std::filesystem::path& dir);
    // Creates the file empty and owner-only unless it exists.
    static void CreateOwnerOnly(const std::filesystem::path& file);
};

}  // namespace shrine_server
