#include "gameplay/SoundDevice.hpp"

#include "files/Error_log.hpp"
#include "system/Platform.hpp"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <memory>
#include <optional>
#include <sstream>

namespace {

std::optional<bool> found;
bool closed = false;
// Any sound object holds SFML's device; this one holds it for the program.
std::unique_ptr<sf::SoundBuffer> holder;

} // namespace

bool SoundDevice::open()
{
    if (found)
        return *found;
    // SFML says so when it can't open the device, and the system's sound
    // libraries say much more on the error output: heard only here.
    std::ostringstream said;
    std::streambuf* const errors = sf::err().rdbuf(said.rdbuf());
    Platform::withErrorOutputMuted([] { holder = std::make_unique<sf::SoundBuffer>(); });
    sf::err().rdbuf(errors);
    found = said.str().empty();
    if (!*found)
        sf::err().rdbuf(nullptr);
    return *found;
}

void SoundDevice::stayClosed()
{
    closed = true;
    found = false;
    sf::err().rdbuf(nullptr);
}

bool SoundDevice::present()
{
    return found.value_or(true);
}

bool SoundDevice::loadOrLog(sf::SoundBuffer& buffer, const std::string& path)
{
    // Loading alone would look for a device.
    if (closed)
        return false;
    if (present())
        return ::loadOrLog(buffer, path);
    bool loaded = false;
    Platform::withErrorOutputMuted([&] { loaded = ::loadOrLog(buffer, path); });
    return loaded;
}
