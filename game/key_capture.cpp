/*
 * A wait for a key is kept twice: in the object's own flag, which Update obeys, and in a static
 * pointer that TookKeysThisFrame reads for all captures. Begin sets both; Cancel or an accepted
 * key clears both and calls on_change. The static frame stamp covers what the pointer cannot: the
 * rest of the frame in which the wait ended.
 */
#include "game/key_capture.h"

#include "platform/scene/input.h"
#include "platform/scene/time.h"

namespace game {

bool KeyCapture::TookKeysThisFrame() {
    return waiting_one_ != nullptr || busy_frame_ == platform::Time::Current().GetFrameCount();
}

void KeyCapture::OnDestroy() {
    // Begin on another object may have taken the pointer over since, so only its present owner
    // clears it.
    if (waiting_one_ == this)
        waiting_one_ = nullptr;
}

void KeyCapture::Say(const std::string& text, bool warning) {
    if (!message.IsLive())
        return;
    message->SetText(text);
    message->color = warning ? WarningAccentOf(CurrentPlayerSettings().palette)
                             : platform::Color{0.85f, 0.88f, 0.92f, 1.0f};
}

void KeyCapture::Changed() {
    if (on_change)
        on_change();
}

void KeyCapture::Begin(Action action) {
    waiting_ = true;
    waiting_one_ = this;
    action_ = action;
    busy_frame_ = platform::Time::Current().GetFrameCount();
    Say("Press a key for " + std::string(ActionName(action)) + " (Esc cancels)");
    Changed();
}

void KeyCapture::Cancel() {
    if (!waiting_)
        return;
    waiting_ = false;
    waiting_one_ = nullptr;
    busy_frame_ = platform::Time::Current().GetFrameCount();
    Say("");
    Changed();
}

void KeyCapture::Update() {
    if (!waiting_)
        return;
    // Stamped before the keys are read, because both ways out of the wait clear waiting_one_.
    busy_frame_ = platform::Time::Current().GetFrameCount();
    const platform::Input& input = platform::Input::Current();
    if (input.GetKeyDown(platform::Key::ESCAPE)) {
        Cancel();
        return;
    }
    for (int i = 0; i < static_cast<int>(platform::Key::COUNT); ++i) {
        const auto key = static_cast<platform::Key>(i);
        if (!input.GetKeyDown(key))
            continue;
        // BindKey works on a local copy, so a refused key leaves the stored settings as they were.
        PlayerSettings settings = CurrentPlayerSettings();
        if (const std::optional<std::string> refusal = BindKey(settings, action_, key)) {
            Say(*refusal + "; press another (Esc cancels)", true);
            return;
        }
        StorePlayerSettings(settings);
        waiting_ = false;
        waiting_one_ = nullptr;
        Say(std::string(ActionName(action_)) + ": " + std::string(platform::KeyName(key)));
        Changed();
        return;
    }
}

}  // namespace game
