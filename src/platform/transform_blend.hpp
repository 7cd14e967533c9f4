#pragma once
// Frames drawn between world steps: the drawn transforms as the previous step left them, and
// their blend toward the latest step.
//
// After every step the drawn objects' world matrices (and the camera's pose) are kept under
// their creation numbers, in rising order; a frame then asks for its objects in the same
// order, so that finding each one's previous value is a walk, not a search. An object the
// previous step did not draw, or one that moved farther than a jump, is drawn as it is.

#include <cstdint>
#include <vector>

#include "common/math.hpp"

namespace skv {

class TransformBlend {
  public:
    // Farther than this in one step is a jump (a lap's wrap, a respawn), drawn where it lands;
    // a boosted bike covers about 4 units a step.
    static constexpr float kJumpDistance = 20.0f;
    // A turn of more than this in one step (its quaternions' dot below it) is a jump too.
    static constexpr float kJumpTurnCos = 0.7071f;

    // After a world step of `world` (any value telling worlds apart): the record of the
    // latest step starts; what it held becomes the previous step's.
    void begin_step(const void* world);
    // The latest step's objects, in rising `id`, and its camera.
    void keep(uint64_t id, const Mat4& model) { latest_.push_back({id, model}); }
    void keep_camera(uint64_t id, Vec3 position, const Quat& rotation);

    // Before a frame of `world` drawn `alpha` of the way from the previous step to the latest
    // (1: the latest as it is, which skips every blend).
    void begin_frame(const void* world, float alpha);
    bool blending() const { return blending_; }
    // The matrix to draw for object `id` whose latest matrix is `latest`; ids come in rising
    // order within a frame.
    Mat4 model(uint64_t id, const Mat4& latest);
    // The camera's position and rotation to draw, from its latest ones.
    void camera(uint64_t id, Vec3& position, Quat& rotation) const;

    // `from` blended `t` of the way to `to`: positions and scales linearly, rotations along
    // the shorter way; `to` itself at t >= 1 and for a jump.
    static Mat4 blend(const Mat4& from, const Mat4& to, float t);
    static void blend_pose(Vec3 from_p, const Quat& from_r, Vec3& p, Quat& r, float t);

  private:
    struct Kept {
        uint64_t id;
        Mat4 model;
    };
    struct Pose {
        uint64_t id = 0;
        Vec3 position;
        Quat rotation;
        bool set = false;
    };
    std::vector<Kept> previous_, latest_;
    Pose previous_camera_, latest_camera_;
    const void* world_ = nullptr;
    bool blending_ = false;
    float alpha_ = 1;
    size_t cursor_ = 0;
};

}  // namespace skv
