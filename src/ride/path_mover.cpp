#include "ride/path_mover.hpp"

#include <algorithm>
#include <utility>

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable hoMove::ops() const {
    static constexpr OpEntry table[] = {
        op<&hoMove::StartMove>(ops::StartMove),   op<&hoMove::Stop>(ops::Stop),
        op<&hoMove::Pause>(ops::Pause),           op<&hoMove::Resume>(ops::Resume),
        op<&hoMove::Reset>(ops::Reset),           op<&hoMove::ChangeSpeed>(ops::ChangeSpeed),
        op<&hoMove::SetPathObject>(ops::SetPath),
    };
    return table;
}

void hoMove::awake() {
    rand.reseed(world().random().next_u64());
}

void hoMove::on_start() {
    if (!anim) anim = game_object().get_component_in_children<Animation>(true);
    if (onStart) StartMove();
}

int hoMove::waypoint_count() const {
    if (waypoints && !waypoints->empty()) return int(waypoints->size());
    const PathManager* pm = pathContainer.get();
    return pm ? int(pm->waypoints.size()) : 0;
}

void hoMove::StartMove() {
    PathManager* pm = pathContainer.get();
    if (!pm) {
        world().log().warning(game_object().name() + " has no path! Please set Path Container.");
        return;
    }
    waypoints = pm->shared_waypoints();
    // A lead-in onto fewer than two waypoints has no stretch to run; a single waypoint
    // without one is stood on whatever the ending (see Move).
    if (waypoints->size() < 2 && moveToPath) {
        world().log().warning(game_object().name() +
                              " has a path of fewer than two waypoints; it stays where it is.");
        return;
    }
    // A fresh run goes forward from the waypoint last reached, whatever ran before.
    Stop();
    repeat = false;
    rndIndex = 0;
    currentPoint = std::clamp(currentPoint, 0, std::max(int(waypoints->size()) - 1, 0));
    // A tween built with speed 0 could never be rescaled; it is built at 1 and halted.
    originSpeed = speed > 0 ? speed : 1;
    // One stop per waypoint: an unset or short list is filled with zeros.
    if (StopAtPoint.size() < waypoints->size()) StopAtPoint.resize(waypoints->size(), 0.0f);
    if (!_messages.empty()) InitializeMessageOptions();
    start_routine(Move());
}

void hoMove::Stop() {
    stop_all_routines();
    world().tweens().kill_target(&game_object());
    plugPath = false;
    tween = {};
    PlayIdle();
}

void hoMove::Pause() {
    waiting = true;
    world().tweens().pause_target(&game_object());
    PlayIdle();
}

void hoMove::Resume() {
    waiting = false;
    world().tweens().play_target(&game_object());
    PlayWalk();
}

void hoMove::Reset() {
    Stop();
    currentPoint = 0;
    if (pathContainer && waypoints && !waypoints->empty())
        if ((*waypoints)[0]) place_on(point_of(0));
}

void hoMove::SetPath(PathManager* newPath) {
    Stop();
    pathContainer = newPath;
    waypoints = newPath ? newPath->shared_waypoints() : nullptr;
    currentPoint = 0;
    StartMove();
}

void hoMove::SetPathObject(GameObject* path) {
    SetPath(path ? path->get_component<PathManager>() : nullptr);
}

void hoMove::ChangeSpeed(float value) {
    speed = value;
    PathTween* t = world().tweens().get(tween);
    if (!t) return;
    if (timeValue == TimeValue::speed)
        t->set_time_scale(value / originSpeed);
    else
        t->set_time_scale(value > 0 ? originSpeed / value : 0);
}

GameObject* hoMove::get_current_way_point() const {
    if (!waypoints || currentPoint < 0 || size_t(currentPoint) >= waypoints->size()) return nullptr;
    return (*waypoints)[size_t(currentPoint)].get();
}

GameObject* hoMove::get_way_point_for_cam() const {
    if (!waypoints || waypoints->empty()) return nullptr;
    return (*waypoints)[size_t(currentPoint + 1) % waypoints->size()].get();
}

void hoMove::place_on(Vec3 p) {
    if (local)
        game_object().set_local_position(p);
    else
        game_object().set_position(p);
}

float hoMove::stop_time() const {
    return size_t(currentPoint) < StopAtPoint.size() && currentPoint >= 0
               ? StopAtPoint[size_t(currentPoint)]
               : 0;
}

void hoMove::InitWaypoints() {
    lay_points(
        waypoints ? waypoints->size() : 0, [this](size_t i) { return point_of(i); }, false);
}

template <class F>
void hoMove::lay_points(size_t count, F point, bool own) {
    TweenManager& tw = world().tweens();
    std::vector<Vec3>& pts = tw.scratch_points();
    pts.resize(count);
    for (size_t i = 0; i < count; ++i) pts[i] = point(i);
    if (!own) {
        wpPos = tw.share_path(pts, pathtype, closePath);
        return;
    }
    // The storage is rebuilt in place once nothing else runs on it.
    wpPos.reset();
    if (!ownPos || ownPos.use_count() > 1) ownPos = std::make_shared<PathGeometry>();
    ownPos->rebuild(pts, pathtype, closePath);
    wpPos = ownPos;
}

Vec3 hoMove::point_of(size_t i) const {
    GameObject* w = (*waypoints)[i].get();
    return (w ? (local ? w->local_position() : w->position()) : Vec3{}) + Vec3{0, sizeToAdd, 0};
}

void hoMove::CreateTween() {
    PlayWalk();
    PathOptions o;
    o.type = pathtype;
    o.relative = true;
    o.orient = orientToPath || lockAxis != kAxisNone;
    o.look_ahead = lookAhead;
    o.lock_rotation = lockAxis;
    o.lock_position = lockPosition;
    o.closed = closePath;
    o.local = local;
    o.speed_based = timeValue == TimeValue::speed;
    o.ease = o.speed_based ? Ease::linear : easetype;
    plugPath = true;
    if (wpPos && (wpPos->type() != pathtype || wpPos->closed() != closePath)) {
        // The shape settings changed since the points were laid: the same points, laid anew.
        std::span<const Vec3> pts = wpPos->points();
        std::vector<Vec3> keep(pts.begin(), pts.end());
        lay_points(
            keep.size(), [&keep](size_t i) { return keep[i]; }, wpPos == ownPos);
    }
    tween = world().tweens().create_path(Handle<GameObject>(&game_object()), wpPos, o, originSpeed);
    if (originSpeed != speed) ChangeSpeed(speed);
}

void hoMove::PlayWalk() {
    Animation* a = anim.get();
    if (walkAnim.empty() || !a) return;
    if (crossfade)
        a->cross_fade(walkAnim, 0.2f);
    else
        a->play(walkAnim);
}

void hoMove::PlayIdle() {
    Animation* a = anim.get();
    if (idleAnim.empty() || !a) return;
    if (crossfade)
        a->cross_fade(idleAnim, 0.2f);
    else
        a->play(idleAnim);
}

Routine hoMove::Move() {
    int first = 0;  // the stretch the first pass starts with
    if (moveToPath) {
        co_await MoveToPath();
        currentPoint = 0;
    } else {
        InitWaypoints();
        if (wpPos->points().empty()) co_return;
        const std::vector<Vec3>& pts = wpPos->points();
        int cp = currentPoint;
        if (looptype != LoopType::random && cp > 0) {
            // The relative path is laid from where the object stands: lay it from the first
            // point, then put the tween on waypoint cp, where the run goes on.
            place_on(pts[0]);
            CreateTween();
            if (PathTween* t = world().tweens().get(tween)) t->use_partial_path(cp, cp);
            first = cp;
        }
        place_on(wpPos->points()[size_t(cp)]);
        if (orientToPath && cp != int(wpPos->points().size()) - 1)
            game_object().look_at(wpPos->points()[size_t(cp) + 1]);
        if (wpPos->points().size() < 2) {
            // No stretch to run: the messages and the stop of the one waypoint, then it stands
            // there, as no ending could start another pass.
            SendMessages();
            if (stopped()) co_return;
            if (stop_time() > 0) co_await WaitDelay();
            tween = {};
            PlayIdle();
            co_return;
        }
    }
    if (looptype == LoopType::random)
        ReachedEnd();
    else if (first == 0)
        CreateTween();
    co_await NextWaypoint(first);
}

Routine hoMove::NextWaypoint(int first) {
    // One pass over the points per turn of the outer loop; the end of the list starts the
    // next pass here rather than in a new routine, so that laps allocate nothing.
    for (;; first = 0) {
        for (int p = first;; ++p) {
            if (p >= int(points().size()) - 1) {
                if (looptype != LoopType::pingPong && looptype != LoopType::random) {
                    SendMessages();
                    if (stopped()) co_return;
                    if (stop_time() > 0) co_await WaitDelay();
                    // A pause during the stop holds the mover at the last waypoint.
                    while (waiting) co_await next_frame();
                }
                break;
            }
            SendMessages();
            if (stopped()) co_return;  // a message stopped or restarted this mover
            if (stop_time() > 0) co_await WaitDelay();
            while (waiting) co_await next_frame();
            PlayWalk();
            if (PathTween* t = world().tweens().get(tween)) {
                t->play();
                t->use_partial_path(p, p + 1);
            }
            co_await wait_tween(tween);
            if (repeat)
                currentPoint -= 1;
            else if (looptype == LoopType::random && rndIndex + 1 < int(rndArray.size()))
                currentPoint = rndArray[size_t(++rndIndex)];
            else
                currentPoint += 1;
        }
        // The end of the list: a closed loop first runs the closing stretch.
        if (looptype == LoopType::loop && closePath) {
            if (PathTween* t = world().tweens().get(tween)) {
                t->play();
                PlayWalk();
                t->use_partial_path(currentPoint, -1);
            }
            co_await wait_tween(tween);
        }
        if (!ReachedEnd()) co_return;
    }
}

bool hoMove::stopped() const {
    return world().routines().current_stopped();
}

Routine hoMove::WaitDelay() {
    if (PathTween* t = world().tweens().get(tween)) t->pause();
    PlayIdle();
    double end = world().clock().time() + double(stop_time());
    while (!waiting && world().clock().time() < end) co_await next_frame();
}

bool hoMove::ReachedEnd() {
    TweenManager& tw = world().tweens();
    switch (looptype) {
        case LoopType::none:
            tw.kill(tween);
            tween = {};
            PlayIdle();
            return false;
        case LoopType::loop:
            currentPoint = 0;
            return true;
        case LoopType::pingPong: {
            tw.kill(tween);
            tween = {};
            // Both ways stay laid, so that turning round finds them again.
            wpPosBack.swap(wpPos);
            if (repeat) {
                InitWaypoints();
                repeat = false;
            } else {
                repeat = true;
                size_t n = waypoints->size();
                lay_points(
                    n, [this, n](size_t j) { return point_of(n - 1 - j); }, false);
            }
            CreateTween();
            return true;
        }
        case LoopType::random: {
            rndIndex = 0;
            tw.kill(tween);
            tween = {};
            int n = int(waypoints->size());
            rndArray.resize(size_t(n));
            for (int i = 0; i < n; ++i) rndArray[size_t(i)] = i;
            for (int m = n; m >= 2; --m) {
                int a = rand.range_int(0, m - 1);
                std::swap(rndArray[size_t(m - 1)], rndArray[size_t(a)]);
            }
            for (int i = 0; i < n; ++i)
                if (rndArray[size_t(i)] == currentPoint) {
                    rndArray[size_t(i)] = rndArray[0];
                    rndArray[0] = currentPoint;
                    break;
                }
            // The points in this order are this mover's own.
            lay_points(
                size_t(n), [this](size_t i) { return point_of(size_t(rndArray[i])); }, true);
            CreateTween();
            return true;
        }
    }
    return false;
}

Routine hoMove::MoveToPath() {
    size_t n = std::min<size_t>(4, waypoints->size());
    Vec3 here = local ? game_object().local_position() : game_object().position();
    lay_points(
        n == 0 ? 1 : n, [this, here](size_t i) { return i == 0 ? here : point_of(i - 1); }, true);
    CreateTween();
    if (PathTween* t = world().tweens().get(tween)) {
        if (!t->is_playing()) t->play();
        t->use_partial_path(0, 1);
    }
    if (points().size() >= 2) co_await wait_tween(tween);
    moveToPath = false;
    world().tweens().kill(tween);
    tween = {};
    InitWaypoints();
}

void hoMove::SendMessages() {
    MessageOptions::send_at(_messages, waypoints ? waypoints->size() : 0, currentPoint,
                            game_object());
}

void hoMove::InitializeMessageOptions() {
    MessageOptions::fit(_messages, size_t(waypoint_count()));
}

MessageOptions& hoMove::AddMessageToOption(MessageOptions& opt) {
    return MessageOptions::add_empty(opt);
}

MessageOptions hoMove::GetMessageOption(int waypointID, int messageID) {
    return MessageOptions::option_of(_messages, size_t(waypoint_count()), waypointID, messageID,
                                     game_object());
}

}  // namespace skv
