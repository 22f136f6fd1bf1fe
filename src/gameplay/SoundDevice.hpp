#pragma once

#include <SFML/Audio/SoundBuffer.hpp>

#include <string>

// The sound device, opened once for the whole program before any sound is
// made and held open, so that OpenAL never goes looking for it again. With
// none (no sound card, no sound server) the game plays in silence: what
// OpenAL and SFML would say of every sound they can't play is not printed,
// SFML's own messages included; the missing-file log still names missing media.
namespace SoundDevice {

// Opens the device quietly; true when there is one. Later calls answer what
// the first found.
bool open();
// What open found; true before it was called.
bool present();
// The program plays no sound at all and opens no device (a game verified):
// open finds none, and no sound is loaded, nor logged as missing.
void stayClosed();
// Loads a sound as loadOrLog does (a missing file is logged); without a
// device, what SFML's loading asks of OpenAL prints nothing either.
bool loadOrLog(sf::SoundBuffer& buffer, const std::string& path);

} // namespace SoundDevice
