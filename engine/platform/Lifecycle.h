#pragma once
// The app going to the background and coming back. Going saves the store at once (a phone
// may end a backgrounded app without a word), holds the sound and stops the frames; coming
// back lets the sound and the frames go on where they were. Either move twice in a row is
// one move. The platforms feed it from their events: a phone's app events, a desktop
// window minimised and restored, a browser page hidden and shown.

namespace engine {

class AudioDevice;

class Lifecycle {
  public:
    // The sound to hold in the background; null: none.
    void SetAudio(AudioDevice* audio) { audio_ = audio; }

    void EnterBackground();
    void EnterForeground();
    // The system is ending the app: whatever is unsaved is saved now.
    void Terminating();

    bool InBackground() const { return background_; }

  private:
    AudioDevice* audio_ = nullptr;
    bool background_ = false;
};

}  // namespace engine
