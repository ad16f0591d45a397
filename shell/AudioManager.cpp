/*
 * Plays music on one source and effects and voices on another, looking clips up by name in maps
 * filled from the audio folders at waking. A request for other music while some plays only starts
 * a fade: Update lowers the volume frame by frame, stops the source and then starts the remembered
 * name. An effect waits on a timer, until the next frame at the earliest, and its name goes out to
 * subscribers as it starts. Volume changes reach both the source and the stored preferences.
 */
#include "shell/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/core/Observable.h"
#include "engine/core/Resources.h"

namespace {

void LoadFolder(const std::string& folder,
                std::map<std::string, std::shared_ptr<const engine::AudioClip>>& into) {
    for (auto& clip : engine::OpenClips(
             engine::Resources::ListFolder(folder, engine::AudioClip::FileExtensions())))
        into[clip->Name()] = clip;  // a later folder's clip replaces one of the same name
}

// A clip that was not there when the hub woke: the web build fetches the voices after the
// title shows. Effects win over voices of the same name, as when both load at once.
std::shared_ptr<const engine::AudioClip> LoadLate(const std::string& name) {
    for (const char* folder : {"Audio/SE/", "Audio/CV/"}) {
        const auto file =
            engine::Resources::Find(folder + name, engine::AudioClip::FileExtensions());
        if (!file)
            continue;
        return engine::AudioClip::Open(*file);
    }
    return nullptr;
}

}  // namespace

void AudioManager::Awake() {
    if (!KeepSingleInstance())
        return;
    engine::AudioDevice& device = engine::Audio::Device();
    AttachBGMSource = std::make_unique<engine::AudioSource>(device, "BGM");
    AttachBGMSource->SetLoop(bgmLoop);
    AttachSESource = std::make_unique<engine::AudioSource>(device, "SE");
    LoadFolder("Audio/BGM", _bgmDic);
    // Voices go in before effects so that an effect replaces a voice of the same name, matching
    // the order in which LoadLate searches.
    LoadFolder("Audio/CV", _seDic);
    LoadFolder("Audio/SE", _seDic);
    // Nothing plays on the new source yet, so this starts at once and the fade rate goes unused;
    // Start sets the stored volume afterwards.
    PlayBGM("nobara", BGM_FADE_SPEED_RATE_HIGH);
}

void AudioManager::Start() {
    AttachBGMSource->SetVolume(GetBgmVolume());
    engine::Log::Info("BGMのボリューム" + std::to_string(AttachBGMSource->Volume()));
    AttachSESource->SetVolume(GetSeVolume());
}

void AudioManager::Update() {
    if (!_isFadeOut)
        return;
    // The rate is volume lost per second: from 0.45 at the high rate of 0.9, silence comes after
    // half a second.
    float volume = AttachBGMSource->Volume() -
                   engine::Engine::Current().GetTime().deltaTime * _bgmFadeSpeedRate;
    AttachBGMSource->SetVolume(volume);
    if (volume > 0)
        return;
    AttachBGMSource->Stop();
    // Restored only after the stop, so the old track is not heard again at its full level.
    AttachBGMSource->SetVolume(GetBgmVolume());
    _isFadeOut = false;
    if (!_nextBGMName.empty())
        PlayBGM(_nextBGMName, BGM_FADE_SPEED_RATE_HIGH);
}

void AudioManager::PlayBGM(const std::string& bgmName, float fadeSpeedRate) {
    auto clip = _bgmDic.find(bgmName);
    if (clip == _bgmDic.end()) {
        engine::Log::Info(bgmName + "という名前のBGMがありません");
        return;
    }
    if (!AttachBGMSource->IsPlaying()) {
        // Update passes _nextBGMName itself as bgmName, which this clear then empties, so bgmName
        // must not be read below it in this branch.
        _nextBGMName.clear();
        AttachBGMSource->SetClip(clip->second);
        AttachBGMSource->Play();
    } else if (AttachBGMSource->Clip()->Name() != bgmName) {
        _nextBGMName = bgmName;
        FadeOutBGM(fadeSpeedRate);
    }
}

void AudioManager::FadeOutBGM(float fadeSpeedRate) {
    _bgmFadeSpeedRate = fadeSpeedRate;
    _isFadeOut = true;
}

void AudioManager::PlaySE(const std::string& seName, float delay) {
    if (!_seDic.contains(seName)) {
        auto late = LoadLate(seName);
        if (!late) {
            engine::Log::Info(seName + "という名前のSEがありません");
            return;
        }
        _seDic[seName] = std::move(late);
    }
    _nextSEName = seName;
    (delay <= 0 ? engine::TimerNextFrame() : engine::TimerAfter(delay))
        .Subscribe([this] { PlayDelayedSE(); })
        .AddTo(*this);
}

// Every pending playback plays the name requested last.
void AudioManager::PlayDelayedSE() {
    // PlaySE("a", 1) followed at once by PlaySE("b") plays "b" on the next frame and again a
    // second later.
    auto clip = _seDic.find(_nextSEName);
    if (clip == _seDic.end())
        return;
    AttachSESource->PlayOneShot(clip->second);
    seStarted_.OnNext(_nextSEName);
}

float AudioManager::GetBgmVolume() const {
    return PrefKeys::Read(PrefKeys::BGM_VOLUME_KEY);
}

// Also applies the stored level to the effect source, which GetBgmVolume does not do for the
// music.
float AudioManager::GetSeVolume() {
    float volume = PrefKeys::Read(PrefKeys::SE_VOLUME_KEY);
    AttachSESource->SetVolume(volume);
    return volume;
}

void AudioManager::ChangeVolume(float BGMVolume, float SEVolume) {
    ChangeVolumeBgm(BGMVolume);
    ChangeVolumeSe(SEVolume);
}

void AudioManager::ChangeVolumeBgm(float BGMVolume) {
    // Update reads the level back from the source, so a change made during a fade becomes the
    // point the fade goes on from.
    AttachBGMSource->SetVolume(BGMVolume);
    PrefKeys::Write(PrefKeys::BGM_VOLUME_KEY, BGMVolume);
}

void AudioManager::ChangeVolumeSe(float SEVolume) {
    AttachSESource->SetVolume(SEVolume);
    PrefKeys::Write(PrefKeys::SE_VOLUME_KEY, SEVolume);
}

void AudioManager::Fields(engine::FieldList<AudioManager>& fields) {
    fields.Add("bgmLoop", &AudioManager::bgmLoop);
}
