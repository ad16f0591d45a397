#pragma once
// The web build's files, served from one folder beside the API (`serve --site DIR`), so the
// page and its API share one origin. Only GET; a path that leaves the folder (dot
// segments, encoded or not, a symbolic link pointing out) or names a hidden file is not
// found. A file compressed ahead (NAME.br, NAME.gz) goes out in place of NAME when the
// client accepts that encoding. Every answer carries an ETag and asks the browser to check
// it again (the file names carry no version), so an unchanged file costs a 304.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/HttpServer.h"

namespace shrine_server {

class StaticSite {
  public:
    // Throws std::runtime_error when `root` is not a folder.
    explicit StaticSite(const std::filesystem::path& root);

    // The file the request names, or a 404/405; never touches anything outside the folder.
    HttpAnswer Serve(const HttpRequest& request) const;

    // The file under the folder that a request path names, or nothing when the path is
    // malformed, leaves the folder or names a hidden entry. A folder means its index.html.
    std::optional<std::filesystem::path> Resolve(std::string_view path) const;

    static std::string_view ContentType(const std::filesystem::path& file);

  private:
    std::filesystem::path root_;  // canonical
};

}  // namespace shrine_server
