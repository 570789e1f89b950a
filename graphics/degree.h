// Sine and tangent of whole degrees from tables, and a camera on a sphere
// around the origin that projects 3D points.
#pragma once

#include <cstdint>

extern double g_SinTable[180];
extern double g_TanTable[180];

// Fills both tables; the scenario object calls it once.
void InitTrigTables();
// The table entry for deg % 180 (so 270 gives sin 90). A negative degree
// reads the entry of its magnitude's remainder, negated: the table is never
// indexed outside.
double SinDeg(int deg);
double TanDeg(int deg);

struct CameraPos {
  std::int32_t radius;
  double yaw;    // radians
  double pitch;  // radians
};

struct Point3D {
  std::int32_t x, y, z;     // world
  std::int32_t sx, sy;      // screen
  double depth;
};

class CSphereCamera {
 public:
  void GetEyePos(CameraPos cam, Point3D* out) const;
  // out's yaw and pitch become cam's plus the steps; out's radius is kept.
  CameraPos* Turn(CameraPos* out, CameraPos cam, double dYaw, double dPitch) const;
  void Project(CameraPos cam, Point3D* pt) const;
  void ProjectWith(const double m[9], CameraPos cam, Point3D* pt) const;
};
