#include "graphics/degree.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Degree, SineTable) {
  InitTrigTables();
  EXPECT_EQ(SinDeg(0), 0.0);
  EXPECT_DOUBLE_EQ(SinDeg(90), 1.0);
  EXPECT_NEAR(SinDeg(180), 0.0, 1e-300);
  EXPECT_NEAR(SinDeg(30), 0.5, 1e-16);
  EXPECT_EQ(SinDeg(200), SinDeg(20));
  EXPECT_EQ(SinDeg(270), SinDeg(90));  // not -1: the table has no second half
  EXPECT_EQ(SinDeg(-30), -SinDeg(30));  // negative degrees stay inside the table
  EXPECT_GT(TanDeg(90), 1e15);
  EXPECT_NEAR(TanDeg(45), 1.0, 1e-15);
}

TEST(Degree, SphereCamera) {
  CSphereCamera cam;
  Point3D eye{};
  cam.GetEyePos(CameraPos{100, 0.0, 0.0}, &eye);
  EXPECT_EQ(eye.x, 0);
  EXPECT_EQ(eye.y, 0);
  EXPECT_EQ(eye.z, 100);
  cam.GetEyePos(CameraPos{100, std::acos(-1.0) / 2, 0.0}, &eye);
  EXPECT_EQ(eye.x, 100);
  EXPECT_EQ(eye.z, 0);  // cos(pi/2) * 100 truncates to 0

  CameraPos out{7, 0, 0};
  cam.Turn(&out, CameraPos{100, 0.5, 0.25}, 0.25, -0.25);
  EXPECT_EQ(out.radius, 7);
  EXPECT_DOUBLE_EQ(out.yaw, 0.75);
  EXPECT_DOUBLE_EQ(out.pitch, 0.0);

  // eye at (0, 0, 100) looking at the origin: v = (10, 20, -100); a = 10,
  // b = -20, depth = -100 / 100 = -1: screen (-10, 20), depth value 1
  Point3D p{10, 20, 0, 0, 0, 0};
  cam.Project(CameraPos{100, 0.0, 0.0}, &p);
  EXPECT_EQ(p.sx, -10);
  EXPECT_EQ(p.sy, 20);
  EXPECT_DOUBLE_EQ(p.depth, 1.0);
  // a point in the eye's plane has no projection and lands at the origin
  Point3D q{5, 5, 100, 9, 9, 0};
  cam.Project(CameraPos{100, 0.0, 0.0}, &q);
  EXPECT_EQ(q.sx, 0);
  EXPECT_EQ(q.sy, 0);
}
