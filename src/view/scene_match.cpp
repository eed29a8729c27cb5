// The same objects found in two scenes, by their places in the world.
#include "view/scene_match.hpp"

#include <cmath>
#include <numbers>

namespace view {

namespace {

constexpr double radians_per_angle = 2 * std::numbers::pi / 256;

struct Placing {
    uint16_t view_yaw = 0;
    int16_t right = 0;
    int16_t up = 0;
    int16_t depth = 0;
    bool operator==(const Placing&) const = default;
};

// One thing a scene drew: an object (all its polygons share one placing), a marking or a shot.
struct Spot {
    uintptr_t kind = 0;  // the model, or the shot's model and side
    Placing placing{};
    double x = 0;  // its place in the world, from the first scene's helicopter
    double y = 0;
    double z = 0;
    double reach = 0;  // how far its match may lie
    int16_t item = 0;  // the first item drawn for it
    int16_t match = -1;
};

template <std::size_t N>
struct Spots {
    std::array<Spot, N> at{};
    int count = 0;
    std::array<int16_t, N> of_item{};  // the spot of each item
};

// The world's place of a thing `p` shows from the helicopter of `scene`, measured from the
// helicopter of `origin`: the view turns a point by the heading less its bearing.
void locate(Spot& spot, const Scene& scene, const Scene& origin) {
    const Placing& p = spot.placing;
    const double length = std::hypot(double(p.right), double(p.depth));
    const double bearing = scene.heading * radians_per_angle - std::atan2(p.right, p.depth);
    spot.x = static_cast<int16_t>(scene.heli_x - origin.heli_x) + length * std::cos(bearing);
    spot.z = static_cast<int16_t>(scene.heli_z - origin.heli_z) + length * std::sin(bearing);
    spot.y = double(scene.altitude) - origin.altitude + p.up;
    // The game's bearings are whole angles: a far thing's place is known to a 256th of a turn;
    // and things move, the fastest a few hundred a frame.
    spot.reach = 384 + length / 8;
}

template <std::size_t N>
void add_spot(Spots<N>& spots, uintptr_t kind, const Placing& placing, int item, bool grouped,
              const Scene& scene, const Scene& origin) {
    if (grouped) {
        for (int s = 0; s < spots.count; ++s) {
            if (spots.at[s].kind == kind && spots.at[s].placing == placing) {
                spots.of_item[item] = static_cast<int16_t>(s);
                return;
            }
        }
    }
    Spot& spot = spots.at[spots.count];
    spot = {};
    spot.kind = kind;
    spot.placing = placing;
    spot.item = static_cast<int16_t>(item);
    locate(spot, scene, origin);
    spots.of_item[item] = static_cast<int16_t>(spots.count);
    ++spots.count;
}

template <std::size_t N>
void gather_items(Spots<N>& spots, std::span<const DrawItem> items, const Scene& scene,
                  const Scene& origin) {
    spots.count = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& d = items[i];
        const auto kind = reinterpret_cast<uintptr_t>(d.polygon.words().span().data());
        add_spot(spots, kind, {d.view_yaw, d.right, d.up, d.depth}, static_cast<int>(i), true,
                 scene, origin);
    }
}

template <std::size_t N>
void gather_shots(Spots<N>& spots, const Scene& scene, const Scene& origin) {
    spots.count = 0;
    const WorldViewRecord& r = scene.record;
    for (int i = 0; i < std::min<int>(r.shot_count, N); ++i) {
        const ShotMark& m = r.shots[i];
        const uintptr_t kind = uintptr_t{m.player} << 16 | static_cast<uint16_t>(m.model);
        add_spot(spots, kind, {m.view_yaw, m.right, m.up, m.depth}, i, false, scene, origin);
    }
}

double distance(const Spot& a, const Spot& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The nearest unmatched spot of `to` of the same kind within reach, or -1.
template <std::size_t N>
int nearest(const Spot& spot, const Spots<N>& to) {
    int best = -1;
    double best_distance = spot.reach;
    for (int s = 0; s < to.count; ++s) {
        const Spot& other = to.at[s];
        if (other.match >= 0 || other.kind != spot.kind) {
            continue;
        }
        const double d = distance(spot, other);
        if (d <= best_distance) {
            best = s;
            best_distance = d;
        }
    }
    return best;
}

// Pairs of spots each nearest the other, found again among those left, a few times over.
template <std::size_t N>
void pair_spots(Spots<N>& from, Spots<N>& to) {
    for (int round = 0; round < 3; ++round) {
        bool paired = false;
        for (int s = 0; s < from.count; ++s) {
            Spot& a = from.at[s];
            if (a.match >= 0) {
                continue;
            }
            const int b = nearest(a, to);
            if (b >= 0 && nearest(to.at[b], from) == s) {
                a.match = static_cast<int16_t>(b);
                to.at[b].match = static_cast<int16_t>(s);
                paired = true;
            }
        }
        if (!paired) {
            return;
        }
    }
}

template <std::size_t N>
void fill_match(const Spots<N>& from, const Spots<N>& to, int items, std::span<int16_t> match) {
    for (int i = 0; i < items; ++i) {
        const Spot& spot = from.at[from.of_item[i]];
        match[i] = spot.match >= 0 ? to.at[spot.match].item : int16_t{-1};
    }
}

}  // namespace

void match_scenes(const Scene& from, const Scene& to, SceneMatch& match) {
    Spots<draw_list_capacity> a;
    Spots<draw_list_capacity> b;
    const auto ground = [](const Scene& s) {
        return std::span(s.record.ground_items)
            .first(std::min<std::size_t>(s.record.ground_count, draw_list_capacity));
    };
    const auto objects = [](const Scene& s) {
        return std::span(s.objects).first(
            std::min<std::size_t>(s.object_count, draw_list_capacity));
    };
    gather_items(a, ground(from), from, from);
    gather_items(b, ground(to), to, from);
    pair_spots(a, b);
    fill_match(a, b, static_cast<int>(ground(from).size()), match.ground);
    gather_items(a, objects(from), from, from);
    gather_items(b, objects(to), to, from);
    pair_spots(a, b);
    fill_match(a, b, static_cast<int>(objects(from).size()), match.objects);
    Spots<shot_mark_capacity> sa;
    Spots<shot_mark_capacity> sb;
    gather_shots(sa, from, from);
    gather_shots(sb, to, from);
    pair_spots(sa, sb);
    fill_match(sa, sb, std::min<int>(from.record.shot_count, shot_mark_capacity), match.shots);
}

namespace {

bool same_items(std::span<const DrawItem> a, std::span<const DrawItem> b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DrawItem& x = a[i];
        const DrawItem& y = b[i];
        if (x.polygon.words().span().data() != y.polygon.words().span().data() ||
            x.polygon.at() != y.polygon.at() || x.view_yaw != y.view_yaw || x.right != y.right ||
            x.up != y.up || x.depth != y.depth || x.colour != y.colour) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool same_world(const Scene& a, const Scene& b) {
    const WorldViewRecord& r = a.record;
    const WorldViewRecord& s = b.record;
    if (a.world != b.world || a.cyclic_pitch != b.cyclic_pitch || a.bank != b.bank ||
        a.view_roll != b.view_roll || r.horizon_y != s.horizon_y || r.bank != s.bank ||
        r.sky != s.sky || r.ground != s.ground || r.marker_drawn != s.marker_drawn ||
        (r.marker_drawn != 0 && (r.marker_x != s.marker_x || r.marker_y != s.marker_y)) ||
        r.shot_count != s.shot_count) {
        return false;
    }
    for (int i = 0; i < std::min<int>(r.shot_count, shot_mark_capacity); ++i) {
        const ShotMark& x = r.shots[i];
        const ShotMark& y = s.shots[i];
        if (x.model != y.model || x.view_yaw != y.view_yaw || x.right != y.right || x.up != y.up ||
            x.depth != y.depth || x.player != y.player) {
            return false;
        }
    }
    return same_items(std::span(r.ground_items)
                          .first(std::min<std::size_t>(r.ground_count, draw_list_capacity)),
                      std::span(s.ground_items)
                          .first(std::min<std::size_t>(s.ground_count, draw_list_capacity))) &&
           same_items(std::span(a.objects).first(a.object_count),
                      std::span(b.objects).first(b.object_count));
}

}  // namespace view
