#pragma once
// The start of the services the player has agreed to: game services, analytics and adverts.

namespace zorvel {

// Starts the game services, analytics and adverts, in that order. Only once the terms are
// accepted and an age is known: the launch calls it when both were settled before, the age gate
// when the player has just settled them.
void initServices();

}  // namespace zorvel
