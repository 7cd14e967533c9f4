/*
 * Drives a carrier along its path, one point tween at a time. StartMove() takes the waypoint list,
 * wraps the index and begins the cycle: NextWaypoint() sends the waypoint's messages, waits out
 * its stop, chooses the next index and calls Move(), whose tween names NextWaypoint as its
 * completion step. During a tween the index is the waypoint being headed for; when NextWaypoint()
 * begins it is the one reached. Stop() ends routine and tween together, so a change of path or
 * speed goes between Stop() and a new start.
 */
#include "track/traffic_mover.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable iMove::ops() const {
    static constexpr OpEntry table[] = {
        op<&iMove::StartMove>(ops::StartMove),
        op<&iMove::start>(ops::start),
        op<&iMove::Stop>(ops::Stop),
        op<&iMove::Reset>(ops::Reset),
        op<&iMove::SetPathObject>(ops::SetPath),
        op<&iMove::ChangeSpeed>(ops::ChangeSpeed),
        op<&iMove::NextWaypoint>(ops::NextWaypoint),
        op<&iMove::LockAxis>(ops::LockAxis),
    };
    return table;
}

void iMove::awake() {
    // The mover draws from its own generator, seeded by the world's, so its random choices do not
    // use up numbers of the world's sequence afterwards.
    rand.reseed(world().random().next_u64());
}

void iMove::on_start() {
    if (!anim) anim = game_object().get_component_in_children<Animation>(true);
    // LockAxis() puts back angles from this rotation, so it is taken before the first move can
    // turn the carrier.
    startRot = game_object().local_euler();
    if (onStart) StartMove();
}

int iMove::waypoint_count() const {
    // The list is empty until a start or a reset; until then the path's own size is used, so
    // message tables can already be fitted.
    if (count() > 0) return count();
    const PathManager* pm = pathContainer.get();
    return pm ? int(pm->waypoints.size()) : 0;
}

Vec3 iMove::point_of(int i) const {
    const GameObject* w = (*waypoints)[size_t(i)].get();
    // A waypoint whose object is gone counts as the carrier's present place, raised by sizeToAdd
    // like the others.
    return (w ? w->position() : game_object().position()) + Vec3{0, sizeToAdd, 0};
}

void iMove::StartMove() {
    PathManager* pm = pathContainer.get();
    if (!pm) {
        world().log().warning(game_object().name() + " has no path! Please set Path Container.");
        return;
    }
    waypoints = pm->shared_waypoints();  // the same list each lap, while the path stays
    const int n = count();
    if (n == 0) {
        world().log().warning(game_object().name() + " has a path without waypoints.");
        return;
    }
    // An unset stop list means no stops and stays empty, so that a carrier's memory does not
    // grow with its path; a list that is set is fitted with zeros.
    if (!StopAtPoint.empty() && StopAtPoint.size() < size_t(n)) StopAtPoint.resize(size_t(n), 0.0f);
    if (!_messages.empty()) InitializeMessageOptions();
    // An index set from outside while stopped lands on the path.
    currentPoint = ((currentPoint % n) + n) % n;
    // Set here as well as in start(), so a mover launched directly counts as running and a later
    // start() does not launch it twice.
    onStart = true;
    if (n < 2 && !moveToPath) {
        // No stretch to run: an ending that goes on would spin within one frame.
        game_object().set_position(point_of(currentPoint));
        // Without a loop the routine may run: index 0 is already the last, so it sends the
        // messages, waits out the stop and ends idle.
        if (looptype != LoopType::none)
            world().log().warning(game_object().name() +
                                  " has a path of one waypoint; it stands on it.");
        else
            start_routine(NextWaypoint());
        return;
    }
    // The carrier travels to the waypoint from where it is, and the waypoint's messages go out on
    // arrival instead of at once.
    if (moveToPath) {
        Move(currentPoint);
        return;
    }
    game_object().set_position(point_of(currentPoint));
    start_routine(NextWaypoint());
}

void iMove::start() {
    if (onStart) return;
    onStart = true;
    StartMove();
}

void iMove::Stop() {
    // Both have to go: a waiting routine or a running tween left alive would keep driving the
    // carrier beside the next start.
    stop_all_routines();
    world().tweens().kill_target(&game_object());
    tween = {};
    PlayIdle();
    onStart = false;
}

void iMove::Reset() {
    Stop();
    currentPoint = 0;
    if (!pathContainer) return;
    // Before the first start there is no list yet, so it is fetched here to find waypoint 0. The
    // mover stays stopped afterwards.
    if (count() == 0) waypoints = pathContainer->shared_waypoints();
    if (count() > 0) game_object().set_position(point_of(0));
}

void iMove::SetPath(PathManager* newPath) {
    // Stops first, while the old path is still in place. A null path ends in StartMove()'s
    // warning, with the mover left stopped.
    Stop();
    pathContainer = newPath;
    waypoints = newPath ? newPath->shared_waypoints() : nullptr;
    currentPoint = 0;
    StartMove();
}

void iMove::SetPathObject(GameObject* path) {
    SetPath(path ? path->get_component<PathManager>() : nullptr);
}

void iMove::ChangeSpeed(float value) {
    // The speed is handed to a tween when it is made, so a new one needs a restart. Without
    // moveToPath that restart puts the carrier on the waypoint it was heading for.
    Stop();
    speed = value;
    StartMove();
}

GameObject* iMove::get_current_way_point() const {
    // Null until a start or a reset has fetched the list, and for an index set from outside beyond
    // it.
    if (currentPoint < 0 || currentPoint >= count()) return nullptr;
    return (*waypoints)[size_t(currentPoint)].get();
}

void iMove::Move(int point) {
    if (point < 0 || point >= count()) return;
    PointOptions o;
    o.speed_based = timeValue == TimeValue::speed;
    o.ease = easetype;
    o.orient = orientToPath;
    o.turn_time = smoothRotation;
    if (orientToPath && lockAxis != LockAxisType::none) o.on_update = ops::LockAxis;
    o.on_complete = ops::NextWaypoint;
    tween = world().tweens().create_point(Handle<GameObject>(&game_object()), point_of(point), o,
                                          speed);
    PlayWalk();
}

bool iMove::stopped() const {
    return world().routines().current_stopped();
}

Routine iMove::NextWaypoint() {
    const int n = count();
    if (n == 0) co_return;
    SendMessages();
    if (stopped()) co_return;  // a message stopped or restarted this mover
    // The size test covers an unset stop list, which stays empty.
    if (currentPoint >= 0 && size_t(currentPoint) < StopAtPoint.size() &&
        StopAtPoint[size_t(currentPoint)] > 0) {
        PlayIdle();
        co_await wait_seconds(StopAtPoint[size_t(currentPoint)]);
    }
    const int last = n - 1;
    switch (looptype) {
        case LoopType::none:
            if (currentPoint >= last) {
                PlayIdle();
                co_return;
            }
            currentPoint += 1;
            break;
        case LoopType::loop:
            if (currentPoint >= last) {
                currentPoint = 0;
                // StartMove() begins a new routine, so this one ends here. Without moveToPath it
                // places the carrier on waypoint 0; with it, the carrier drives the closing
                // stretch.
                StartMove();
                co_return;
            }
            currentPoint += 1;
            break;
        case LoopType::pingPong:
            // With three waypoints the order is 0, 1, 2, 1, 0, 1; between the ends the flag keeps
            // the direction.
            if (currentPoint >= last) repeat = true;
            if (currentPoint <= 0) repeat = false;
            currentPoint += repeat ? -1 : 1;
            break;
        case LoopType::random: {
            // Draws again until the index changes, so the carrier does not pick the waypoint it
            // has just reached. This needs two or more waypoints.
            int next = currentPoint;
            while (next == currentPoint) next = rand.range_int(0, last);
            currentPoint = next;
            break;
        }
    }
    Move(currentPoint);
}

void iMove::SendMessages() {
    MessageOptions::send_at(_messages, size_t(count()), currentPoint, game_object());
}

void iMove::InitializeMessageOptions() {
    MessageOptions::fit(_messages, size_t(waypoint_count()));
}

MessageOptions& iMove::AddMessageToOption(MessageOptions& opt) {
    return MessageOptions::add_empty(opt);
}

MessageOptions iMove::GetMessageOption(int waypointID, int messageID) {
    return MessageOptions::option_of(_messages, size_t(waypoint_count()), waypointID, messageID,
                                     game_object());
}

// Runs on the tween's updates when the carrier is turned along its path, and puts back just the
// locked angle.
void iMove::LockAxis() {
    Vec3 e = game_object().local_euler();
    switch (lockAxis) {
        case LockAxisType::none:
            return;
        case LockAxisType::X:
            e.x = startRot.x;
            break;
        case LockAxisType::Y:
            e.y = startRot.y;
            break;
        case LockAxisType::Z:
            e.z = startRot.z;
            break;
    }
    game_object().set_local_euler(e);
}

void iMove::PlayWalk() {
    Animation* a = anim.get();
    if (walkAnim.empty() || !a) return;
    if (crossfade)
        a->cross_fade(walkAnim, 0.2f);
    else
        a->play(walkAnim);
}

void iMove::PlayIdle() {
    Animation* a = anim.get();
    if (idleAnim.empty() || !a) return;
    if (crossfade)
        a->cross_fade(idleAnim, 0.2f);
    else
        a->play(idleAnim);
}

}  // namespace skv
