/*
 * Runs a burst of confetti out of a pool of image objects that grows on demand. Play claims slots
 * through PieceAt and gives each a random start, Update moves and fades the live ones, and Stop,
 * which OnDisable also uses, hides them all. live_ ties these together: Update rebuilds it each
 * frame and does nothing while it is zero.
 */
#include "platform/ui/UiConfetti.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void UiConfetti::Fields(FieldList<UiConfetti>& f) {
    f("count", &UiConfetti::count);
    f("colors", &UiConfetti::colors);
    f("pieceSize", &UiConfetti::pieceSize);
    f("speed", &UiConfetti::speed);
    f("spreadAngle", &UiConfetti::spreadAngle);
    f("gravity", &UiConfetti::gravity);
    f("lifetime", &UiConfetti::lifetime);
    f("spin", &UiConfetti::spin);
}
CD_COMPONENT(UiConfetti);

// Steps a shift-and-xor generator whose nonzero state can never become zero. The modulo gives 0 to
// 0.99999, so 1 is never returned.
float UiConfetti::Random01() {
    // Its own small generator: a burst of confetti must not shift the game's seeded random sequence.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ % 100000u) / 100000.0f;
}

// Returns slot i, building its object if the slot is new or either of its references is gone. New
// objects start inactive and Play switches them on. The resize can move the pool, so a returned
// reference must not be kept across another call.
UiConfetti::Piece& UiConfetti::PieceAt(std::size_t i) {
    if (i < pieces_.size() && pieces_[i].rect && pieces_[i].image) return pieces_[i];
    if (i >= pieces_.size()) pieces_.resize(i + 1);
    GameObject* go = GameObject::Create("Confetti");
    go->hideInHierarchy = true;
    go->dontSave = true;
    go->transform()->SetParent(transform(), false);
    Piece& p = pieces_[i];
    p.rect = go->AddComponent<RectTransform>();
    p.rect->sizeDelta = pieceSize;
    p.image = go->AddComponent<Image>();
    p.image->raycastTarget = false;
    go->SetActive(false);
    return p;
}

void UiConfetti::Play() {
    live_ = 0;
    const float spread = spreadAngle * kDeg2Rad;
    for (int i = 0; i < count; ++i) {
        Piece& p = PieceAt(static_cast<std::size_t>(i));
        // Maps 0..1 to -1..1, so a spreadAngle of 65 gives angles from -65 to 65 degrees, with 0
        // pointing straight up.
        const float a = (Random01() * 2 - 1) * spread;
        // With speed 650 the launch speed lies between 357.5 and 650.
        const float v = speed * (0.55f + 0.45f * Random01());
        p.position = Vec2(0);
        p.velocity = Vec2(std::sin(a) * v, std::cos(a) * v);
        p.angle = Random01() * 360;
        p.angularSpeed = (Random01() * 2 - 1) * spin;
        p.age = 0;
        p.alive = true;
        p.image->color =
            colors.empty() ? Color{1, 1, 1, 1} : colors[static_cast<std::size_t>(i) % colors.size()];
        p.rect->sizeDelta = pieceSize;
        p.rect->anchoredPosition = p.position;
        p.rect->gameObject()->SetActive(true);
        ++live_;
    }
    // Pieces of an earlier, larger burst go.
    for (std::size_t i = static_cast<std::size_t>(std::max(count, 0)); i < pieces_.size(); ++i) {
        if (pieces_[i].rect) pieces_[i].rect->gameObject()->SetActive(false);
        pieces_[i].alive = false;
    }
}

void UiConfetti::Stop() {
    for (Piece& p : pieces_) {
        p.alive = false;
        if (p.rect) p.rect->gameObject()->SetActive(false);
    }
    live_ = 0;
}

void UiConfetti::OnDisable() {
    Stop();
}

void UiConfetti::Update() {
    if (live_ == 0) return;
    const float dt = Time::deltaTime();
    live_ = 0;
    for (Piece& p : pieces_) {
        if (!p.alive || !p.rect || !p.image) continue;
        p.age += dt;
        // Testing this before the division below means a lifetime of zero ends the piece instead
        // of dividing by zero.
        if (p.age >= lifetime) {
            p.alive = false;
            p.rect->gameObject()->SetActive(false);
            continue;
        }
        p.velocity.y -= gravity * dt;
        // At 60 frames a second this keeps 99% of the speed per frame; the floor of zero stops a
        // very long frame from reversing the motion.
        p.velocity *= std::max(0.0f, 1.0f - 0.6f * dt);  // air drag
        p.position += p.velocity * dt;
        p.angle += p.angularSpeed * dt;
        p.rect->anchoredPosition = p.position;
        p.rect->transform()->SetLocalEulerAngles(Vec3(0, 0, p.angle));
        // Fades over the last third of its life.
        const float t = p.age / lifetime;
        // At t = 0.83 the alpha is 0.17 / 0.34 = 0.5. This replaces whatever alpha the piece's
        // colour had.
        p.image->color.a = t < 0.66f ? 1.0f : std::max(0.0f, (1 - t) / 0.34f);
        ++live_;
    }
}

}  // namespace platform
