#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Observable.h"
#include "shell/SingletonComponent.h"
#include "shell/store/PrefKeys.h"

// The sound hub: music on one source, effects and voices on another, by clip name.
class AudioManager : public SingletonComponent<AudioManager> {
  public:
    // The volume keys and their defaults are the catalogue's.
    static constexpr std::string_view BGM_VOLUME_KEY = PrefKeys::BGM_VOLUME_KEY.name;
    static constexpr std::string_view SE_VOLUME_KEY = PrefKeys::SE_VOLUME_KEY.name;
    static constexpr float BGM_VOLUME_DEFULT = PrefKeys::BGM_VOLUME_KEY.defaultValue;
    static constexpr float SE_VOLUME_DEFULT = PrefKeys::SE_VOLUME_KEY.defaultValue;
    // Fade rates are in volume per second: from full volume, 0.9 reaches silence in about 1.1 s
    // and 0.3 in about 3.3 s.
    static constexpr float BGM_FADE_SPEED_RATE_HIGH = 0.9f;
    static constexpr float BGM_FADE_SPEED_RATE_LOW = 0.3f;

    float _bgmFadeSpeedRate = BGM_FADE_SPEED_RATE_HIGH;
    // The track to start when the running fade ends; empty means the fade ends in silence.
    std::string _nextBGMName;
    // One slot shared by all pending effects, not a queue.
    std::string _nextSEName;
    // True while Update is lowering the music volume.
    bool _isFadeOut = false;
    bool bgmLoop = true;  // layout: whether the music source loops
    std::unique_ptr<engine::AudioSource> AttachBGMSource;
    std::unique_ptr<engine::AudioSource> AttachSESource;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> _bgmDic;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> _seDic;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayBGM(const std::string& bgmName, float fadeSpeedRate = BGM_FADE_SPEED_RATE_HIGH);
    void FadeOutBGM(float fadeSpeedRate = BGM_FADE_SPEED_RATE_LOW);
    void PauseBGM() { AttachBGMSource->Pause(); }
    void UnPauseBGM() { AttachBGMSource->UnPause(); }
    void PlaySE(const std::string& seName, float delay = 0.0f);
    void StopSE() { AttachSESource->Stop(); }
    void PauseSe() { AttachSESource->Pause(); }
    void UnPauseSe() { AttachSESource->UnPause(); }
    // Each effect or voice as it starts, by name; the speech balloon follows the voices.
    engine::Observable<std::string> OnSEStarted() { return seStarted_.AsObservable(); }
    bool IsSEPlaying() const { return AttachSESource->IsPlaying(); }
    // The clip of an effect or voice by name, for what follows its sound; null if none.
    std::shared_ptr<const engine::AudioClip> SEClip(const std::string& seName) const {
        auto found = _seDic.find(seName);
        return found == _seDic.end() ? nullptr : found->second;
    }
    float GetBgmVolume() const;
    float GetSeVolume();
    void ChangeVolume(float BGMVolume, float SEVolume);
    void ChangeVolumeBgm(float BGMVolume);
    void ChangeVolumeSe(float SEVolume);

    static void Fields(engine::FieldList<AudioManager>& fields);

  private:
    void PlayDelayedSE();

    // Fires after the clip has been handed to the source, so names that were not found are never
    // announced.
    engine::Subject<std::string> seStarted_;
};
