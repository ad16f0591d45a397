/*
 * Finds and reads asset files under an ordered list of root folders that all calls share. Find
 * returns the first match, ListFolder gathers matches from every root, and LoadText passes what
 * Find returns to ReadFile. SetRoots replaces the whole list.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::vector<fs::path>& MutableRoots() {
    static std::vector<fs::path> roots{ENGINE_ASSETS_DIR, ENGINE_GENERATED_ASSETS_DIR};
    return roots;
}

// Paths come from layouts and code, never from players; still, keep them inside the roots.
bool IsSafeRelative(const std::string& path) {
    fs::path p(path);
    if (p.is_absolute())
        return false;
    // Compares whole components: "a/../b" is refused, while "a..b" passes.
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}
}  // namespace

const std::vector<fs::path>& Resources::Roots() {
    return MutableRoots();
}
void Resources::SetRoots(std::vector<fs::path> roots) {
    MutableRoots() = std::move(roots);
}

std::optional<fs::path> Resources::Find(const std::string& path,
                                        const std::vector<std::string>& extensions) {
    if (!IsSafeRelative(path))
        return std::nullopt;
    // Roots are the outer loop, so an earlier root wins whatever the extension: a.yaml in the
    // first beats a.csv in the second.
    for (const fs::path& root : Roots()) {
        for (const std::string& ext : extensions) {
            fs::path candidate = root / (path + ext);
            if (fs::is_regular_file(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

std::vector<fs::path> Resources::ListFolder(const std::string& folder,
                                            const std::vector<std::string>& extensions) {
    std::vector<fs::path> files;
    if (!IsSafeRelative(folder))
        return files;
    for (const fs::path& root : Roots()) {
        fs::path dir = root / folder;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file())
                continue;
            // Includes the dot and keeps its case, so ".png" in the list does not match "A.PNG".
            std::string ext = entry.path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no set order, hence the sort. A name found in two roots is listed
    // twice.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

std::string Resources::ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Resources::LoadText(const std::string& path) {
    // The empty extension lets a full name work too: "a.csv" is tried as "a.csv.csv" and so on,
    // and last as itself.
    auto file = Find(path, {".csv", ".txt", ".json", ".yaml", ""});
    if (!file)
        throw std::runtime_error("text asset '" + path + "' not found in the asset folders");
    return ReadFile(*file);
}

}  // namespace engine
