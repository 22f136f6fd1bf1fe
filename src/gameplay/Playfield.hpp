#pragma once

// Where things stand on the fixed 400 x 600 game screen, and the game's time
// steps. Positions are in pixels, x to the right and y downward; times are in
// seconds.
namespace Playfield {

// The window.
constexpr float width = 400.f;
constexpr float height = 600.f;

// The frame limit of both frame loops; the bucket's step is a distance per
// 1/60 s, so a frame time in seconds times this gives the steps it is worth.
constexpr unsigned framesPerSecond = 60;

// The side panel: its image starts at panelX, everything on it stands at
// panelItemX, in rows from the top.
constexpr float panelX = 325.f;
constexpr float panelItemX = 335.f;
constexpr float lifeRowY = 12.f;
constexpr float lifeSpacing = 21.f; // between the left edges of two life drops
constexpr float missMeterY = 33.f;  // the misses toward the next life, under the drops
constexpr float missPipWidth = 14.f;
constexpr float missPipHeight = 6.f;
constexpr float scoreRowY = 85.f;
constexpr float recordRowY = 165.f;
constexpr float timeRowY = 260.f;
constexpr float speedRowY = 332.f; // a slowed game's speed, under the time's box and the line below it

// "GAME OVER!": its top-left corner, about which it and the lines under it
// turn by the slant, in degrees.
constexpr float gameOverX = 50.f;
constexpr float gameOverY = 75.f;
constexpr float gameOverSlant = 30.f;
// How far under its top each line under it stands, along the slant: the way
// back, NEW RECORD!, the summary and the keys that play again.
constexpr float gameOverHintBelow = 52.f;
constexpr float gameOverRecordBelow = 82.f;
constexpr float gameOverSummaryBelow = 118.f;
constexpr float gameOverAgainBelow = 142.f;

// A paused game: the middles of "PAUSED" and its hint, over the middle of the board.
constexpr float pausedMiddleY = 270.f;
constexpr float pauseHintMiddleY = 315.f;

// The pipe across the top and, just under it, the three drip points: where a
// new drop's image has its top-left corner.
constexpr float pipeX = 0.f;
constexpr float pipeY = 25.f;
constexpr float dripPointY = 35.f;
constexpr float dripPointX[3] = {50.f, 155.f, 265.f};

// The bucket: a 64 x 64 image whose position is the middle of its top edge,
// with its catch line 10 pixels lower, 50 pixels wide about its position.
constexpr int bucketSize = 64;
constexpr float bucketHalfWidth = bucketSize / 2.f;
constexpr float bucketY = 500.f;
constexpr float bucketStartX = 162.f;
constexpr float catchLineY = 510.f;
constexpr float catchLineWidth = 50.f;
constexpr float catchLineHeight = 1.f;

// "Realistic": the bucket glides while its middle is between half a bucket
// from the window's left edge and half a bucket short of the side panel.
constexpr float glideMinX = bucketHalfWidth;
constexpr float glideMaxX = panelX - bucketHalfWidth;

// "Mixed" and "Arcade": the three lanes, numbered from 1. Each lane's catch
// area takes in the x where that drip point's drops fall.
struct Lane {
    float bucketX, catchLineX;
};
constexpr Lane lanes[3] = {{50.f, 40.f}, {160.f, 140.f}, {270.f, 245.f}};

// A drop whose top is below this line has been missed.
constexpr float missLineY = 620.f;

// Where a missed drop bursts: the line across the floor's nearer half, under
// the middle of the drop's 16-pixel-wide image. The chips fly up and fall
// back, pulled down by chipGravity (in the particles' own units).
constexpr float floorLineY = 584.f;
constexpr float dropImageHalfWidth = 8.f;
constexpr float chipGravity = 1.2f;
constexpr float chipSettle = 6.f; // a chip comes to rest this far below the burst

// A splash particle loses its speed at the playfield's sides: left of
// splashLeftWall or right of splashRightWall, two pixels short of the panel.
constexpr float splashLeftWall = 1.f;
constexpr float splashRightWall = panelX - 2.f;

// The bucket swings by one step whenever its wobble clock has run past this.
constexpr float wobbleStep = 0.025f;

// Every drop released shortens the time to the next one by this much, until
// the interval is down to the tuning file's minimum.
constexpr float spawnIntervalStep = 0.005f;
constexpr float arcadeSpawnIntervalStep = 0.008f;

} // namespace Playfield
