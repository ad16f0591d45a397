/*
 * Loads small YAML scenes and checks that a layout's audio source fields reach the device as
 * recorded events, or that a bad clip path stops the load. The fixture installs a recording device
 * through the static Audio interface before registering the components, and the device takes its
 * time from the engine.
 */
#include "engine/audio/AudioSourceComponent.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/LayoutLoader.h"

namespace engine {
namespace {

class AudioSourceComponentTest : public ::testing::Test {
  protected:
    AudioSourceComponentTest() {
        Audio::SetDevice(&device);
        RegisterAudioComponents();
    }
    // This body runs before the members are destroyed, so the shared device pointer is cleared
    // while the device still exists.
    ~AudioSourceComponentTest() override { Audio::SetDevice(nullptr); }

    // The device outlives the scene's sources.
    RecordingAudioDevice device{[this] { return engine.GetTime().time; }};
    // Declared after the device, so it is destroyed first. The device's clock lambda reads this
    // member, so it must not be called before the engine is built.
    Engine engine;
};

TEST_F(AudioSourceComponentTest, TheLayoutsClipPlaysOnTheObjectsOwnSource) {
    LayoutLoader::LoadSceneText(R"(
objects:
  - name: Cat
    components: [{type: Audio.AudioSource, clip: Audio/SE/kick1, volume: 0.5}]
)",
                                "audio.yaml", engine.ActiveScene());
    auto* source = engine.Find("Cat")->GetComponent<AudioSourceComponent>();
    ASSERT_NE(source, nullptr);
    source->Source().Play();
    ASSERT_EQ(device.Events().size(), 1u);
    EXPECT_EQ(device.Events()[0].clip, "kick1");
    EXPECT_EQ(device.Events()[0].source, "Cat");
    EXPECT_FLOAT_EQ(device.Events()[0].volume, 0.5f);
}

TEST_F(AudioSourceComponentTest, AClipThatIsNotThereFailsTheLoadNamingIt) {
    try {
        LayoutLoader::LoadSceneText(R"(
objects:
  - name: Cat
    components: [{type: Audio.AudioSource, clip: Audio/SE/no_such_clip}]
)",
                                    "audio.yaml", engine.ActiveScene());
        // FAIL records a failure and returns; it does not throw, so the handler below cannot
        // swallow it.
        FAIL() << "the load went through";
    } catch (const LayoutError& error) {
        EXPECT_NE(std::string(error.what()).find("no sound at 'Audio/SE/no_such_clip'"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace engine
