#pragma once
// Runs a YAML list of steps against the real game, headless on the manual clock:
//   frames: N | seconds: S | clock: "2026-12-24 23:59:00"
//   tap: PATH | drag: {object: PATH, by: [DX, DY]} | swipe: {from: [X, Y], to: [X, Y]}
//   type: {object: PATH, text: T}   (replaces what the field held)
//   expect_scene: NAME | expect_text: {object: PATH, equals: T} or {..., contains: T}
//   expect_active: {object: PATH, active: BOOL} | expect_log: T | expect_played: NAME
//   expect_pref: {key: K, secure: BOOL, equals: V} or {..., nonempty: true}
//   wait: {for: {EXPECT_STEP}, timeout: S}   (frames until the expectation holds)
//   screenshot: NAME.png
//   ad: finished | skipped | no-stock | failed REASON   (how the next video ad ends)
//   device: background | foreground | render-reset   (what the phone does, and a frame)
// PATH is an object name or the end of its path of names ("TermPanel/ConsentButton").

#include <string>

#include "app/HeadlessDriver.h"
#include "engine/core/LayoutNode.h"
#include "engine/core/Log.h"

class ScriptRunner {
  public:
    ScriptRunner(GameApp& app, const engine::LogCapture& log)
        : app_(app), driver_(app), log_(log) {}
    // 0 when every expectation held; 1 after naming the failing step; 2 for a script
    // that cannot be read.
    int Run(const std::string& scriptFile, const std::string& screenshotDir);

  private:
    void RunStep(const std::string& verb, const engine::LayoutNode& arg);
    // True when `verb` is an expectation; throws when it does not hold.
    bool Expect(const std::string& verb, const engine::LayoutNode& arg);
    void Wait(const engine::LayoutNode& arg);
    void ExpectText(const engine::LayoutNode& arg);
    void ExpectActive(const engine::LayoutNode& arg);
    void ExpectLog(const std::string& wanted);
    void ExpectPlayed(const std::string& wanted);
    void ExpectPref(const engine::LayoutNode& expected);
    void ExpectParam(const engine::LayoutNode& arg);

    GameApp& app_;
    HeadlessDriver driver_;
    const engine::LogCapture& log_;
    std::string screenshotDir_;
    size_t logSeen_ = 0;
    size_t playedSeen_ = 0;
    int expectations_ = 0;
};
