#include "graphics/degree.h"

#include <cmath>

double g_SinTable[180];
double g_TanTable[180];

void InitTrigTables() {
  for (int i = 0; i < 180; ++i) {
    // the double constants are multiplied and the functions taken in extended precision
    const long double angle = static_cast<long double>(i) * static_cast<long double>(3.141592653589793) *
                              static_cast<long double>(0.005555555555555556);
    g_SinTable[i] = static_cast<double>(std::sin(angle));
    g_TanTable[i] = static_cast<double>(std::tan(angle));
  }
}

namespace {
double FromTable(const double* table, int deg) {
  const int r = deg % 180;  // the remainder keeps the sign of deg
  return r >= 0 ? table[r] : -table[-r];
}

std::int32_t Trunc(double v) {
  // the value is cut toward zero into 32 bits; out of range saturates
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}
}  // namespace

double SinDeg(int deg) { return FromTable(g_SinTable, deg); }
double TanDeg(int deg) { return FromTable(g_TanTable, deg); }

void CSphereCamera::GetEyePos(CameraPos cam, Point3D* out) const {
  const double r = cam.radius;
  out->x = Trunc(std::cos(cam.pitch) * (r * std::sin(cam.yaw)));
  out->y = Trunc(r * std::sin(cam.pitch));
  out->z = Trunc(std::cos(cam.pitch) * (r * std::cos(cam.yaw)));
}

CameraPos* CSphereCamera::Turn(CameraPos* out, CameraPos cam, double dYaw, double dPitch) const {
  out->yaw = cam.yaw + dYaw;
  out->pitch = cam.pitch + dPitch;
  return out;
}

void CSphereCamera::Project(CameraPos cam, Point3D* pt) const {
  const double sy = std::sin(cam.yaw), cy = std::cos(cam.yaw);
  const double sp = std::sin(cam.pitch), cp = std::cos(cam.pitch);
  const double m[9] = {cy, 0, -sy, sp * sy, -cp, sp * cy, cp * sy, sp, cp * cy};
  ProjectWith(m, cam, pt);
}

void CSphereCamera::ProjectWith(const double m[9], CameraPos cam, Point3D* pt) const {
  Point3D eye{};
  GetEyePos(cam, &eye);
  const double vx = static_cast<double>(pt->x) - eye.x, vy = static_cast<double>(pt->y) - eye.y,
               vz = static_cast<double>(pt->z) - eye.z;
  const double a = vx * m[0] + vy * m[1] + vz * m[2];
  const double b = vx * m[3] + vy * m[4] + vz * m[5];
  const double depth = (vx * m[6] + vy * m[7] + vz * m[8]) / cam.radius;
  pt->depth = -depth;
  // a point in the eye's own plane has no projection: it goes to the origin
  pt->sx = depth != 0 ? Trunc(a / depth) : 0;
  pt->sy = depth != 0 ? Trunc(b / depth) : 0;
}
