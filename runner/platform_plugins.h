#pragma once

namespace engine {
class Engine;
}

namespace runner {

// Registers the program's platform plug-ins with the engine; called before anything else
// talks to the engine, so the application finds them when it starts.
void registerPlatformPlugins(engine::Engine* engine);

}  // namespace runner
