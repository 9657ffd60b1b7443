// The turning wire-frame letter of the title screen: its model, the parameter block of
// the point operations and the state of the animation, which belong to the logo alone.
#pragma once
#include <cstdint>
#include <string>

constexpr int kLogoSegments = 64;
constexpr int kLogoPoints = 2 * kLogoSegments;

// Words of logoParams (the block of RotatePoints and ProjectPoints).
enum LogoWord { kLogoAngleA = 1, kLogoAngleB, kLogoAngleC, kLogoCx, kLogoCy, kLogoCz,
                kLogoTx, kLogoTy, kLogoTz, kLogoSx, kLogoSy, kLogoSz, kLogoDistance,
                kLogoPointCount };

extern int16_t logoModel[kLogoPoints * 3];       // x, y, z of each point, point after point
extern int16_t logoRotated[kLogoPoints * 3];
extern int16_t logoProjected[kLogoSegments * 4]; // x1, y1, x2, y2 of each segment
extern int16_t logoParams[21];
extern int logoSpeed;                            // degrees of angle A a frame, 0-19
extern int logoIdleCount;                        // frames since the last key
extern int logoIdleLimit;                        // 900 until the first key, then 10000
extern std::string logoKey;                      // the key of the current frame

// The logo sits on the title picture in this box; its background is kept in undoImage.
constexpr int kLogoLeft = 200, kLogoTop = 20, kLogoRight = 319, kLogoBottom = 177;

void FillLogoModel();
