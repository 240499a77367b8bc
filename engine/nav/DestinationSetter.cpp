/*
 * Connects the setter with the PathAgent on its object and passes it the target's position, or
 * clears its destination when there is no target.
 */
#include "engine/nav/DestinationSetter.h"

#include "engine/core/GameObject.h"
#include "engine/nav/PathAgent.h"

namespace rb {

void DestinationSetter::OnEnable() {
  agent_ = GetComponent<PathAgent>();
  if (agent_) agent_->setter_ = this;
}

void DestinationSetter::Apply() {
  PathAgent* agent = agent_.get();
  // The agent may have been added after OnEnable or destroyed since, so it is looked up again.
  if (!agent) {
    agent_ = agent = GetComponent<PathAgent>();
    if (!agent) return;
  }
  if (const Transform* t = target.get())
    agent->SetDestination(t->position().xy());
  else
    agent->ClearDestination();
}

}  // namespace rb
