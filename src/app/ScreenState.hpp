#pragma once

// Which screen the program shows: what Game shows now, and what a Page
// answers to an event. Watch: the history page asks to watch a mode's record
// game, and shows again afterwards.
enum class ScreenState { Menu, Play, Statistics, Credits, Exit, Options, Watch };
