/*
 * Connects sound sources to layouts: it decodes a clip field from a resource path and gives the
 * component a source between Awake and OnDestroy. The layout fields are copied into that source
 * once, on waking, so later changes to volume, loop or clip have to go through Source().
 */
#include "engine/audio/AudioSourceComponent.h"

#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioFields.h"
#include "engine/core/Resources.h"

namespace engine {

void FieldCodec<std::shared_ptr<const AudioClip>>::Decode(const LayoutNode& node,
                                                          std::shared_ptr<const AudioClip>& out,
                                                          LoadContext& ctx) {
    std::string path;
    FieldCodec<std::string>::Decode(node, path, ctx);
    const auto file = Resources::Find(path, AudioClip::FileExtensions());
    if (!file)
        ctx.Fail("no sound at '" + path + "'");
    try {
        // Load rather than Open, so an unreadable file is reported while the layout loads instead
        // of playing as silence later.
        out = AudioClip::Load(*file);
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

void AudioSourceComponent::Awake() {
    source_ = std::make_unique<AudioSource>(Audio::Device(), gameObject().Name());
    source_->SetClip(clip);
    source_->SetVolume(volume);
    source_->SetLoop(loop);
}

void AudioSourceComponent::OnDestroy() {
    // Destroying the source also stops its voices, so no sound outlasts the component.
    source_.reset();
}

AudioSource& AudioSourceComponent::Source() {
    if (!source_)
        throw std::logic_error("the sound source of '" + gameObject().Path() +
                               "' is used before it woke");
    return *source_;
}

void AudioSourceComponent::Fields(FieldList<AudioSourceComponent>& fields) {
    fields.Add("clip", &AudioSourceComponent::clip)
        .Add("volume", &AudioSourceComponent::volume)
        .Add("loop", &AudioSourceComponent::loop);
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSourceComponent>("Audio.AudioSource");
}

}  // namespace engine
