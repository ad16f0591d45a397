// What the face does over any motion: a mouth that follows a voice's loudness, expressions
// laid over and faded, blinks at seeded random intervals. The maiden's own model shows no
// doubled eyes through any change.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/LoudnessEnvelope.h"
#include "engine/character/FaceEffects.h"
#include "engine/character/LipSync.h"
#include "engine/character/ModelData.h"
#include "engine/character/ModelPose.h"
#include "engine/core/LayoutNode.h"

namespace engine {
namespace {

// The step given to each Drive call. The frame counts below are times at this rate, so 6 frames
// are 0.1 s.
constexpr float kFrame = 1.0f / 60;

// The smallest model these effects need: parameters only, with nothing to deform or draw. The eyes
// default to open and the rest to 0.
ModelData FaceModel() {
    return ModelData::Parse(LayoutNode::Parse(R"(
parameters:
  - {id: ParamMouthOpen, min: 0, max: 1}
  - {id: ParamEyeOpen, min: 0, max: 1, default: 1}
  - {id: ParamSmile, min: 0, max: 1}
  - {id: ParamSurprise, min: 0, max: 1}
deformers: []
drawables: []
)",
                                              "face.yaml"),
                            "face.yaml");
}

// A voice of 0.3 s spoken, 0.3 s of silence, 0.3 s spoken again, at 22050 Hz.
AudioClip SpokenClip() {
    const int rate = 22050;
    std::vector<std::int16_t> samples;
    // Multiplied before it is divided, to stay exact in integers: 22050 * 9 / 10 is 19845 samples,
    // or 0.9 s.
    for (int i = 0; i < rate * 9 / 10; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The silence takes in its start at 0.3 s and leaves out its end at 0.6 s.
        const bool loud = t < 0.3 || t >= 0.6;
        samples.push_back(
            static_cast<std::int16_t>(loud ? 12000 * std::sin(2 * std::numbers::pi * 300 * t) : 0));
    }
    return AudioClip("voice", rate, 1, std::move(samples));
}

TEST(LipSync, TheMouthOpensWhileTheVoiceIsLoudAndClosesInSilence) {
    const ModelData data = FaceModel();
    ModelPose pose(data);
    LipSync mouth;
    mouth.Speak(std::make_shared<LoudnessEnvelope>(SpokenClip(), 0.03f, 0.06f));
    std::vector<float> opening;  // per frame
    // The clip lasts 54 frames, so the limit of 60 only stops a mouth that never finishes. The
    // checks after the loop allow it at most 56 frames.
    for (int frame = 0; frame < 60 && mouth.Speaking(); ++frame) {
        // Put back before each Drive, so the value read afterwards is this frame's result and not
        // one built on the last.
        pose.Set("ParamMouthOpen", 0);  // what the motion wants: shut
        mouth.Drive(pose, kFrame);
        opening.push_back(pose.Get("ParamMouthOpen"));
    }
    // Turns a time into the frame recorded then: 0.32 s is frame 19 and 0.36 s is frame 21, both
    // just after the voice stops at frame 18. If the mouth finished too early, at() throws instead
    // of reading past the end.
    auto at = [&](double seconds) { return opening.at(static_cast<size_t>(seconds * 60)); };
    EXPECT_LT(at(0), 0.9f) << "the attack takes a moment";
    EXPECT_GT(at(0.15), 0.95f) << "open while loud";
    EXPECT_FLOAT_EQ(at(0.5), 0) << "closed in silence";
    EXPECT_GT(at(0.32), at(0.36)) << "it closes softly, not at once";
    EXPECT_GT(at(0.75), 0.95f) << "open again";
    EXPECT_FALSE(mouth.Speaking()) << "done at the clip's end";
    EXPECT_LE(opening.size(), 56u);
}

TEST(LipSync, SilencedItLetsTheMotionsMouthBe) {
    const ModelData data = FaceModel();
    ModelPose pose(data);
    LipSync mouth;
    mouth.Speak(std::make_shared<LoudnessEnvelope>(SpokenClip(), 0.03f, 0.08f));
    // Ten frames lie well inside the first loud stretch, so the mouth is silenced while it is
    // speaking.
    for (int frame = 0; frame < 10; ++frame)
        mouth.Drive(pose, kFrame);
    mouth.Silence();
    pose.Set("ParamMouthOpen", 0.3f);
    // One Drive after the silence must already leave the motion's value alone; no closing fade is
    // laid over it.
    mouth.Drive(pose, kFrame);
    EXPECT_FLOAT_EQ(pose.Get("ParamMouthOpen"), 0.3f);
    EXPECT_FLOAT_EQ(mouth.Opening(), 0);
}

TEST(Expressions, ANewExpressionFadesInWhileTheOldFadesOut) {
    const ModelData data = FaceModel();
    ModelPose pose(data);
    Expressions face;
    // A whole fade is 12 frames at this step, so 6 frames bring a new expression to 0.5.
    face.fadeSeconds = 0.2f;
    face.Show("ParamSmile");
    for (int frame = 0; frame < 6; ++frame)
        face.Drive(pose, kFrame);
    EXPECT_NEAR(pose.Get("ParamSmile"), 0.5f, 0.01f) << "half way in 0.1 s";
    // With the first 6 this makes 18 frames, more than the fade needs, so the weight has to stop
    // at exactly 1 and not run past it.
    for (int frame = 0; frame < 12; ++frame)
        face.Drive(pose, kFrame);
    EXPECT_FLOAT_EQ(pose.Get("ParamSmile"), 1);
    // The change is caught half way: after 6 frames the old expression has come down to 0.5 as the
    // new one has gone up to 0.5.
    face.Show("ParamSurprise");
    for (int frame = 0; frame < 6; ++frame)
        face.Drive(pose, kFrame);
    EXPECT_NEAR(pose.Get("ParamSmile"), 0.5f, 0.01f);
    EXPECT_NEAR(pose.Get("ParamSurprise"), 0.5f, 0.01f);
    face.Show("");
    // Both start from about a half, so a full fade's 12 frames are enough for each to land exactly
    // on 0.
    for (int frame = 0; frame < 12; ++frame)
        face.Drive(pose, kFrame);
    EXPECT_FLOAT_EQ(pose.Get("ParamSmile"), 0);
    EXPECT_FLOAT_EQ(pose.Get("ParamSurprise"), 0);
}

// Whatever the motion does with the eyes, an expression lies over it untouched.
TEST(Expressions, AnOverlayIsNotMovedByTheMotionUnderIt) {
    const ModelData data = FaceModel();
    ModelPose pose(data);
    Expressions face;
    face.Show("ParamSmile");
    for (int frame = 0; frame < 30; ++frame) {
        // The eyes flip between open and shut on every frame, the harshest motion for an overlay
        // to ignore.
        pose.Set("ParamEyeOpen", frame % 2 ? 0.0f : 1.0f);
        face.Drive(pose, kFrame);
    }
    EXPECT_FLOAT_EQ(pose.Get("ParamSmile"), 1);
}

TEST(Blink, IntervalsComeFromTheSeedBetweenTwoAndSixSeconds) {
    auto intervals = [](int seed) {
        Blink blink;
        // Set before Awake because the draws that follow depend on it; equal seeds must give equal
        // lists.
        blink.seed = seed;
        blink.Awake();
        std::vector<float> drawn;
        for (int i = 0; i < 50; ++i)
            drawn.push_back(blink.NextInterval());
        return drawn;
    };
    const std::vector<float> a = intervals(27);
    EXPECT_EQ(a, intervals(27)) << "the same seed blinks the same";
    // Whole lists of 50 are compared, so one differing interval is enough to tell the seeds apart.
    EXPECT_NE(a, intervals(28));
    for (float interval : a) {
        EXPECT_GE(interval, Blink::kMinInterval);
        EXPECT_LE(interval, Blink::kMaxInterval);
    }
}

TEST(Blink, TheEyesShutBrieflyAndNeverOpenWiderThanTheMotionHasThem) {
    const ModelData data = FaceModel();
    ModelPose pose(data);
    Blink blink;
    blink.seed = 5;
    blink.Awake();
    int shutFrames = 0;
    float widest = 0;
    // Seven seconds is longer than the longest interval of six, so a blink has to begin within the
    // run whatever the seed draws.
    for (int frame = 0; frame < 60 * 7; ++frame) {
        // Written again before each Drive, as a running motion would, so a blink acts on 0.8 and
        // not on its own last result.
        pose.Set("ParamEyeOpen", 0.8f);
        blink.Drive(pose, kFrame);
        shutFrames += pose.Get("ParamEyeOpen") < 0.5f ? 1 : 0;
        // A blink that opened the eyes to a full 1 afterwards would show here; the widest must
        // stay the motion's 0.8.
        widest = std::max(widest, pose.Get("ParamEyeOpen"));
    }
    EXPECT_GT(shutFrames, 0) << "at least one blink in 7 s";
    EXPECT_LT(shutFrames, 20) << "each one brief";
    EXPECT_FLOAT_EQ(widest, 0.8f);
    // Checks the curve of a single blink directly: fully shut just after the closing time, fully
    // open again by one second.
    EXPECT_FLOAT_EQ(Blink::Openness(Blink::kCloseSeconds + 0.01f), 0);
    EXPECT_FLOAT_EQ(Blink::Openness(1), 1);
}

}  // namespace
}  // namespace engine
