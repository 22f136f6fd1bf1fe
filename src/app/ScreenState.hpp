#pragma once

// Which screen the program shows: what Game shows now, and what a Page
// answers to an event.
enum class ScreenState { Menu, Play, Statistics, Credits, Exit, Options };
