/*
 * Tests how sound files become clips of 16-bit samples, and how a folder of them is opened. WAV
 * files are written byte by byte into a temporary folder, so the expected samples follow from the
 * bytes given; Ogg Vorbis comes from a fixture file. Loading a single broken file throws, while a
 * broken file in an opened folder is logged and gives an empty clip. Folder clips know their names
 * from the start and read their samples on the first question about them, so the order of checks
 * in that test matters.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes the lowest byte first, as WAV wants it: 8000 is 0x1F40 and goes out as 40 1F 00 00 in
// four bytes.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A minimal PCM WAV; bits is 8 or 16.
void WriteWav(const fs::path& path, int rate, int channels, int bits,
              const std::vector<std::uint8_t>& data) {
    // Binary mode keeps a data byte of 10 from being turned into a line ending of two bytes on
    // platforms that do so.
    std::ofstream out(path, std::ios::binary);
    const int frameBytes = channels * bits / 8;
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk, 8 of the
    // data chunk's header, then the data.
    Put(out, 36 + static_cast<std::uint32_t>(data.size()), 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * frameBytes), 4);
    Put(out, static_cast<std::uint32_t>(frameBytes), 2);
    Put(out, static_cast<std::uint32_t>(bits), 2);
    out.write("data", 4);
    // RIFF pads a chunk of odd length with one byte, which is not written here, so pass an even
    // number of bytes.
    Put(out, static_cast<std::uint32_t>(data.size()), 4);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

class AudioClipTest : public ::testing::Test {
  protected:
    shrine::test::TempDir temp;
    // Bound to the folder of temp, so temp has to be declared first.
    const fs::path& dir = temp.Path();
};

TEST_F(AudioClipTest, LoadsSixteenBitMonoWithNameAndDuration) {
    // 4 frames at 8 kHz: 1, -2, 32767, -32768
    WriteWav(dir / "coin04.wav", 8000, 1, 16, {0x01, 0x00, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80});
    auto clip = AudioClip::Load(dir / "coin04.wav");
    EXPECT_EQ(clip->Name(), "coin04");
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, -2, 32767, -32768}));
    EXPECT_DOUBLE_EQ(clip->Duration(), 4.0 / 8000);
}

TEST_F(AudioClipTest, EightBitStereoBecomesSixteenBitWithTheSameFrames) {
    // Eight-bit WAV samples are unsigned with their middle at 128, so 128 is silence and not a
    // level.
    std::vector<std::uint8_t> frames(2 * 11025, 128);  // one second of silence
    frames[0] = 255;
    WriteWav(dir / "old.wav", 11025, 2, 8, frames);
    auto clip = AudioClip::Load(dir / "old.wav");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->FrameCount(), 11025u);
    EXPECT_DOUBLE_EQ(clip->Duration(), 1.0);
    // The left sample of 255 is 127 above the middle, and 127 x 256 = 32512. The right one stays
    // at 128 and must come out as exactly 0.
    EXPECT_GT(clip->Samples()[0], 30000);
    EXPECT_EQ(clip->Samples()[1], 0);
}

TEST_F(AudioClipTest, BrokenFileThrowsNamingIt) {
    std::ofstream(dir / "broken.wav") << "not a wave file";
    try {
        AudioClip::Load(dir / "broken.wav");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.wav"), std::string::npos) << e.what();
    }
}

// The web build's sounds: a quarter second of 440 Hz, left at half and right at a quarter
// of full scale, 22050 Hz stereo, encoded by oggenc.
TEST_F(AudioClipTest, OggVorbisDecodesToItsFramesAndLevels) {
    auto clip = AudioClip::Load(fs::path(SHRINE_AUDIO_FIXTURES) / "tone.ogg");
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Channels(), 2);
    // A quarter of 22050 is 5512.5, so 5512 whole frames.
    EXPECT_EQ(clip->FrameCount(), 5512u);
    int left = 0, right = 0;
    // Samples alternate left and right, so each step of two is one frame; the peaks are taken per
    // side to show that the channels are not swapped or mixed.
    for (size_t i = 0; i + 1 < clip->Samples().size(); i += 2) {
        left = std::max(left, std::abs(int(clip->Samples()[i])));
        right = std::max(right, std::abs(int(clip->Samples()[i + 1])));
    }
    // Half of 32768 is 16384 and a quarter is 8192. Vorbis is lossy, so the peaks are allowed some
    // distance from them.
    EXPECT_NEAR(left, 16384, 1200);
    EXPECT_NEAR(right, 8192, 900);

    // The text begins with the mark of a real Ogg page, so a look at the first four bytes is not
    // enough to refuse it.
    std::ofstream(dir / "broken.ogg") << "OggS but not really";
    try {
        AudioClip::Load(dir / "broken.ogg");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.ogg"), std::string::npos) << e.what();
    }
}

// A folder's clips are named at once and read when first wanted; a broken one is reported
// then, once, and sounds as silence.
TEST_F(AudioClipTest, FolderClipsAreNamedByStemSortedAndReadWhenFirstWanted) {
    const std::vector<std::uint8_t> frame = {0, 0};
    WriteWav(dir / "n2.wav", 22050, 1, 16, frame);
    // The upper-case extension must count as audio too. The text file and the clip in the nested
    // folder must not turn up in the list.
    WriteWav(dir / "1.WAV", 22050, 1, 16, frame);
    WriteWav(dir / "hyoushigi1.wav", 22050, 1, 16, frame);
    fs::copy_file(fs::path(SHRINE_AUDIO_FIXTURES) / "tone.ogg", dir / "m3.ogg");
    std::ofstream(dir / "notes.txt") << "not audio";
    std::ofstream(dir / "broken.wav") << "garbage";
    fs::create_directories(dir / "nested");
    WriteWav(dir / "nested" / "deep.wav", 22050, 1, 16, frame);

    LogCapture log;
    auto clips = OpenClipsInFolder(dir);
    std::vector<std::string> names;
    for (const auto& clip : clips) {
        names.push_back(clip->Name());
        EXPECT_FALSE(clip->Loaded()) << clip->Name();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"1", "broken", "hyoushigi1", "m3", "n2"}));
    // Asking for the frame count is what reads the file; asking for the name above did not. The
    // indexes follow the sorted names, so 4 is n2, 3 is m3 and 1 is broken.
    EXPECT_EQ(clips[4]->FrameCount(), 1u);
    EXPECT_TRUE(clips[4]->Loaded());
    EXPECT_EQ(clips[3]->FrameCount(), 5512u) << "an Ogg Vorbis clip among them";
    EXPECT_FALSE(clips[0]->Loaded()) << "only what was wanted is read";

    EXPECT_EQ(log.Count("broken.wav"), 0u) << "nothing read yet";
    EXPECT_EQ(clips[1]->Duration(), 0);
    EXPECT_TRUE(clips[1]->Samples().empty());
    // Two questions were put to the broken clip, its duration and its samples, yet the log may
    // hold a single report.
    EXPECT_EQ(log.Count("broken.wav"), 1u) << log.Joined();
}

TEST_F(AudioClipTest, MissingFolderIsLoggedAndGivesNoClips) {
    LogCapture log;
    EXPECT_TRUE(OpenClipsInFolder(dir / "Audio" / "BGM").empty());
    EXPECT_TRUE(log.Contains((dir / "Audio" / "BGM").string())) << log.Joined();
}

TEST(AudioClipFormatTest, RejectsAClipWithoutRateOrChannels) {
    // Duration is frames over rate, so a rate of 0 has no meaningful answer; the constructor
    // refuses it.
    EXPECT_THROW(AudioClip("x", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 22050, 0, {}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
