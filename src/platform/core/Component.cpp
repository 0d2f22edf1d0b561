/*
 * Passes a component's name, tag and transform requests to its GameObject, and its enabling and
 * sequence requests to the Engine. The object accessors use gameObject_ unchecked, so they need an
 * attached component and cannot be called from a constructor.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->tag == t;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the call, because the engine reads enabled_ to choose between enabling and
    // disabling.
    enabled_ = value;
    Engine::Get().OnComponentEnabledChanged(*this);
}

std::string Component::TypeName() const {
    // type_ is null until the component is attached; typeid then still gives the most derived
    // class.
    return type_ ? type_->name : DemangledName(typeid(*this));
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return Engine::Get().StartSequence(*this, std::move(sequence));
}
void Component::StopSequence(SequenceHandle handle) {
    Engine::Get().StopSequence(handle);
}
void Component::StopAllSequences() {
    Engine::Get().StopSequencesOf(*this);
}

}  // namespace platform
