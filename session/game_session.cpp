/*
 * Keeps the session in the engine's own state, not a global.
 */
#include "session/game_session.h"

#include "platform/engine.h"

GameSession& gameSession(platform::Engine& engine) { return engine.state<GameSession>(); }
