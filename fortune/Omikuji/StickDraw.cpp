/*
 * Plays the shake and the rise as a timeline that its caller drives. Advance adds up the time,
 * sets off each sound, text or activation as its moment passes, and hands the time to Pose, which
 * places box and stick. Start must run before the first Advance, because it saves the stick's
 * resting height and hides the stick.
 */
#include "fortune/Omikuji/StickDraw.h"

#include <cmath>
#include <numbers>

#include "engine/core/LayoutFields.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "fortune/OmikujiData.h"
#include "shell/AudioManager.h"

namespace Omikuji {
namespace {

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySE(name, 0);
}

}  // namespace

// Takes each character's length from its UTF-8 lead byte: 番 begins with 0xE7, so its three bytes
// stay together on one line.
std::string StickDraw::Vertical(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        if (!out.empty())
            out += '\n';
        out += text.substr(i, len);
        i += len;
    }
    return out;
}

void StickDraw::Fields(engine::FieldList<StickDraw>& fields) {
    fields.Add("box", &StickDraw::box)
        .Add("stick", &StickDraw::stick)
        .Add("number", &StickDraw::number)
        .Add("hint", &StickDraw::hint)
        .Add("rise", &StickDraw::rise);
}

std::string StickDraw::KanjiNumber(int n) {
    static const char* const kDigits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    // Numbers outside 1 to 99 are written in plain digits.
    if (n <= 0 || n >= 100)
        return std::to_string(n);
    std::string out;
    // The tens digit appears only from 20 on: 15 is 十五, while 20 is 二十 because the digit for zero
    // is empty.
    if (n >= 20)
        out += kDigits[n / 10];
    if (n >= 10)
        out += "十";
    return out + kDigits[n % 10];
}

void StickDraw::Start() {
    if (engine::GameObject* s = stick.Get()) {
        stickHome_ = s->Layout().anchoredPosition.y;
        s->SetActive(false);
    }
}

void StickDraw::Advance(float deltaTime) {
    if (Done())
        return;
    if (!Started()) {
        elapsed_ = 0;
        if (engine::Text* label = number.Get())
            label->text = Vertical(KanjiNumber(Base::OmikujiData::GetId()) + "番");
    }
    // Comparing the time before and after the step sets off each cue once, even if a long frame
    // jumps several: a step from 0.2 to 1.0 plays both sounds.
    const float before = elapsed_;
    elapsed_ += deltaTime;
    if (before < kRockEnd && elapsed_ >= kRockEnd)
        PlaySound("kuji_shake");
    if (before < kShakeEnd && elapsed_ >= kShakeEnd) {
        PlaySound("kuji_stick");
        if (engine::GameObject* s = stick.Get())
            s->SetActive(true);
    }
    if (before < kRiseEnd && elapsed_ >= kRiseEnd) {
        if (engine::Text* plate = hint.Get())
            plate->text = KanjiNumber(Base::OmikujiData::GetId()) + "番が\n出ました";
    }
    Pose(elapsed_);
}

void StickDraw::Pose(float t) {
    if (engine::GameObject* b = box.Get(); b && t >= kRockEnd && t < kShakeEnd) {
        // A heavy box: wide, slow swings that die away, the box lifting on each.
        const float u = (t - kRockEnd) / (kShakeEnd - kRockEnd);
        // Four and a half swings, shrunk by (1 - u): halfway through, the 16 degrees are down to
        // 8.
        const float swing = std::sin(u * 4.5f * 2 * std::numbers::pi_v<float>);
        b->SetLocalRotation(16 * (1 - u) * swing);
        b->SetLocalScale({1, 1 + 0.03f * std::fabs(swing) * (1 - u), 1});
    } else if (b && t >= kShakeEnd) {
        // The last shaken frame can stop at any angle, so the box is put straight here.
        b->SetLocalRotation(0);
        b->SetLocalScale({1, 1, 1});
    }
    if (engine::GameObject* s = stick.Get(); s && t >= kShakeEnd) {
        // The clamp holds the stick at its full rise after kRiseEnd; OutBack carries it slightly
        // beyond that on the way.
        const float u = engine::Clamp01((t - kShakeEnd) / (kRiseEnd - kShakeEnd));
        s->EditLayout().anchoredPosition.y =
            stickHome_ + rise * engine::Evaluate(engine::Ease::OutBack, u);
    }
}

}  // namespace Omikuji
