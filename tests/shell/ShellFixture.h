/*
 * Points the engine's static asset roots and store at a temporary folder for the life of one
 * object, and registers the UI and shell component types that layouts name. Declare it before the
 * engine, so that it is set up first and torn down last.
 */
#pragma once
// A temporary asset folder and store for scene tests of the app shell.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/store/Store.h"
#include "engine/ui/UiComponents.h"
#include "shell/ShellComponents.h"
#include "tests/support/TempDir.h"

class ShellFixture {
  public:
    ShellFixture() {
        std::filesystem::create_directories(root_.Path() / "assets");
        savedRoots_ = engine::Resources::Roots();
        engine::Resources::SetRoots({root_.Path() / "assets"});
        engine::Store::Open(root_.Path() / "data");
        engine::RegisterUiComponents();
        RegisterShellComponents();
    }
    ~ShellFixture() {
        // The store's files lie under root_, so it is closed before that member is destroyed.
        engine::Store::Close();
        engine::Resources::SetRoots(savedRoots_);
    }
    void Write(const std::string& assetPath, const std::string& text) const {
        auto file = root_.Path() / "assets" / assetPath;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // return.
        std::ofstream(file, std::ios::binary) << text;
    }
    // A mono 16-bit WAV of `seconds` of a quiet tone.
    void WriteWav(const std::string& assetPath, double seconds) const;

  private:
    shrine::test::TempDir root_;
    std::vector<std::filesystem::path> savedRoots_;
};
