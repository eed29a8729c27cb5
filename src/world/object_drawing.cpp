// Drawing the world: ground markings, objects in depth order, the target marker.
#include "world/object_drawing.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <type_traits>

#include "data/title_list.hpp"
#include "math/trig.hpp"
#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "shell/game.hpp"
#include "video/lines.hpp"
#include "video/screen_memory.hpp"
#include "video/spans.hpp"
#include "world/ground_list.hpp"
#include "world/models.hpp"
#include "world/projection.hpp"
#include "world/view_cone.hpp"

namespace world {

namespace {

// The marker's box and where its centre may lie.
constexpr uint16_t marker_half_width = 8;
constexpr uint16_t marker_half_height = 6;
constexpr uint16_t marker_left = 8;
constexpr uint16_t marker_right = 311;
constexpr uint16_t marker_top = 35;
constexpr uint16_t marker_bottom = 104;
constexpr uint16_t marker_colour = 0;
constexpr uint16_t cloud_white = 15;  // a target behind a cloud cannot be marked
// The eye sits this far above the helicopter's reference point.
constexpr uint16_t eye_above_reference = 6;

int16_t sub16(uint16_t a, uint16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

int16_t add16(int16_t a, int16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a) + static_cast<uint16_t>(b));
}

// |v| compared unsigned, so that -32768 is 32768 away.
uint16_t distance(int16_t v) {
    return v < 0 ? static_cast<uint16_t>(-int32_t{v}) : static_cast<uint16_t>(v);
}

int16_t saturate16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

int32_t magnitude(int16_t v) {
    return std::abs(int32_t{v});
}

uint16_t eye_height(const Game& g) {
    return static_cast<uint16_t>(static_cast<uint16_t>(g.heli.altitude) + eye_above_reference);
}

int16_t object_near_limit(uint16_t range) {
    return static_cast<int16_t>(2 * (range >> 8) + 1);
}

// A length a pass did without, for a point that could be neither seen nor run into. g.vector
// ends the pass as though every length had been taken: the last one's vector and its length.
class PassedBy {
  public:
    void keep(int16_t x, int16_t y, int16_t z) {
        pending_ = true;
        x_ = x;
        y_ = y;
        z_ = z;
    }
    void forget() { pending_ = false; }
    void settle(Game& g) const {
        if (pending_) {
            g.vector.vec_x = x_;
            g.vector.vec_y = y_;
            g.vector.vec_z = z_;
            math::vector_length(g);
        }
    }

  private:
    bool pending_ = false;
    int16_t x_ = 0;
    int16_t y_ = 0;
    int16_t z_ = 0;
};

// True when a point at this direction from the heading lies too far to be in view and, where
// `nearest` is not below 0, farther than that too; its length is then not needed.
bool passed_by(int16_t dx, int16_t dz, BinaryAngle off_heading, int32_t nearest) {
    return math::length_at_least(dx, dz) > std::max<int32_t>(view_reach[off_heading], nearest);
}

int16_t part_depth(Game& g, int16_t dx, int16_t dy, int16_t dz) {
    g.vector.vec_x = dx;
    g.vector.vec_y = dy;
    g.vector.vec_z = dz;
    return math::vector_length(g);
}

void append_item(Game& g, const DrawItem& item) {
    ObjectPassState& p = g.objects;
    if (p.draw_count < draw_list_capacity) {
        p.draw_list[p.draw_count] = item;
        p.draw_count = static_cast<uint16_t>(p.draw_count + 1);
    }
}

void mark_list_end(Game& g) {
    g.objects.draw_list[g.objects.draw_count].part_depth = draw_list_end;
}

ConstWords world_block(const Game& g) {
    return ConstWords(std::span<const uint16_t>(g.world_data));
}

// A faced part is seen only from within 63 units of its face angle.
bool faces_eye(uint8_t face_angle, BinaryAngle bearing) {
    const int8_t d = static_cast<int8_t>(static_cast<uint8_t>(face_angle - bearing));
    return d > -64 && d < 64;
}

void drop_target(TargetState& t) {
    t.target_count = static_cast<uint16_t>(t.target_count - 1);
    t.target_index = static_cast<uint16_t>(t.target_index + 1);
    if (t.target_index >= t.target_count) {
        t.target_index = 0;
    }
}

}  // namespace

void draw_ground_list(Game& g) {
    const HeliState& h = g.heli;
    const bool ega = video::ega_in_use(g);
    g.objects.draw_count = 0;
    const GroundList<const uint16_t> list(world_block(g), g.mission.ground_list);
    const uint16_t height = eye_height(g);
    const int16_t up = static_cast<int16_t>(static_cast<uint16_t>(-height));
    PassedBy skipped;

    for (const auto record : list.chain()) {
        const uint16_t range = record.range();
        const int16_t dx = sub16(static_cast<uint16_t>(record.x()), h.heli_x);
        const int16_t dz = sub16(static_cast<uint16_t>(record.z()), h.heli_z);
        if (distance(dx) >= range || height >= range || distance(dz) >= range) {
            continue;
        }
        const BinaryAngle off = off_heading(g, dx, dz);
        if (passed_by(dx, dz, off, -1)) {
            skipped.keep(dx, up, dz);
            continue;
        }
        skipped.forget();
        const ViewPosition p = place_object(g, dx, up, dz, off);
        if (static_cast<uint16_t>(p.length) >= range || !in_view(p, static_cast<int16_t>(height))) {
            continue;
        }
        // Markings lie as laid: only the helicopter's heading turns them.
        const uint16_t yaw = static_cast<uint8_t>(192 - h.heading);
        const int16_t near_limit = object_near_limit(range);
        for (const FlatPart part : flat_model(record.shape())) {
            const int16_t depth = part_depth(g, add16(part.cx(), dx), up, add16(part.cz(), dz));
            if (magnitude(p.depth) > near_limit) {
                append_item(g, {static_cast<uint16_t>(depth), part.polygon(), yaw, p.right, p.up,
                                p.depth, near_limit, ega ? part.ega_colour() : part.cga_colour()});
            }
        }
    }
    skipped.settle(g);
    mark_list_end(g);
    WorldViewRecord& seen = g.world_view;
    seen.ground_count = g.objects.draw_count;
    std::copy_n(g.objects.draw_list.begin(), g.objects.draw_count, seen.ground_items.begin());
    draw_items(g, false);
}

void draw_object_list(Game& g, const ConstObjectList& list) {
    const HeliState& h = g.heli;
    const bool ega = video::ega_in_use(g);
    ObjectPassState& pass = g.objects;
    TargetState& targets = g.targets;
    pass.objects_seen = 0;
    pass.draw_count = 0;
    targets.target_count = 0;
    const uint16_t height = eye_height(g);
    PassedBy skipped;

    for (const auto record : list.chain()) {
        const bool live = record.has_status();
        if (live && record.strength() == 0) {
            continue;
        }
        const uint16_t range = record.range();
        const int16_t dx = sub16(static_cast<uint16_t>(record.x()), h.heli_x);
        const int16_t dy = sub16(static_cast<uint16_t>(record.y()), height);
        const int16_t dz = sub16(static_cast<uint16_t>(record.z()), h.heli_z);
        if (distance(dx) >= range || distance(dy) >= range || distance(dz) >= range) {
            continue;
        }
        // Live objects are hit points and small: they are touched only from nearer.
        const uint16_t radius = live ? range >> 6 : range >> 5;
        const bool solid = list.stored_solid(record.at());
        const BinaryAngle off = off_heading(g, dx, dz);
        if (passed_by(dx, dz, off, solid ? radius : -1)) {
            skipped.keep(dx, dy, dz);
            continue;
        }
        skipped.forget();
        const ViewPosition p = place_object(g, dx, dy, dz, off);
        if (static_cast<uint16_t>(p.length) >= range) {
            continue;
        }
        if (static_cast<uint16_t>(p.length) <= radius && solid) {
            g.state.heli_destroyed = 1;
            continue;
        }
        if (!in_view(p, distance(dy))) {
            continue;
        }
        // A target can be locked on to even when it is too near to be drawn.
        if (live && targets.target_count < target_table_size) {
            targets.target_table[targets.target_count] = record.position_at();
            targets.target_count = static_cast<uint16_t>(targets.target_count + 1);
        }
        const uint8_t start_yaw = live ? record.facing() : 0;
        const uint16_t yaw = static_cast<uint8_t>(start_yaw + 192 - h.heading);
        const int16_t near_limit = object_near_limit(range);
        for (const ShapePart part : shape_model(record.shape())) {
            // The part centre is not turned with the object: it only orders and faces.
            const int16_t px = add16(part.cx(), dx);
            const int16_t pz = add16(part.cz(), dz);
            const int16_t depth = part_depth(g, px, add16(part.cy(), dy), pz);
            if (!part.is_always_drawn() &&
                !faces_eye(part.face_angle(), math::vector_angle(px, pz))) {
                continue;
            }
            if (magnitude(p.depth) > near_limit) {
                append_item(g, {static_cast<uint16_t>(depth), part.polygon(), yaw, p.right, p.up,
                                p.depth, near_limit, ega ? part.ega_colour() : part.cga_colour()});
            }
        }
    }
    skipped.settle(g);
    mark_list_end(g);
    sort_draw_list(g);
    g.world_view.objects_drawn = 1;
    draw_items(g, true);
}

void draw_object_list(Game& g) {
    draw_object_list(g, ConstObjectList(world_block(g), g.mission.object_list));
}

void draw_title_list(Game& g) {
    draw_object_list(g, ConstObjectList(ConstWords(std::span<const uint16_t>(title_list)), 0));
}

void sort_draw_list(Game& g) {
    // Farthest first; items of equal depth keep the order they were listed in, the order an
    // exchange of neighbours reaches. Each key holds an item's depth above its place counted
    // down from the top, so that no two keys are equal and of two equal depths the earlier one
    // has the larger key; the items follow their keys.
    ObjectPassState& p = g.objects;
    constexpr uint32_t top_place = 0xFFFF;
    std::array<uint32_t, draw_list_capacity + 1> keys;
    for (uint16_t i = 0; i < p.draw_count; ++i) {
        keys[i] = uint32_t{p.draw_list[i].part_depth} << 16 | (top_place - i);
    }
    std::sort(keys.begin(), keys.begin() + p.draw_count, std::greater<>());
    // Only the items listed are set aside, in storage left uninitialised: the whole list's copy
    // would cost more than the sort of a typical frame's few items.
    static_assert(std::is_trivially_copyable_v<DrawItem>);
    alignas(DrawItem) std::array<std::byte, sizeof(DrawItem) * (draw_list_capacity + 1)> listed;
    std::memcpy(listed.data(), p.draw_list.data(), sizeof(DrawItem) * p.draw_count);
    for (uint16_t i = 0; i < p.draw_count; ++i) {
        const std::size_t from = top_place - (keys[i] & top_place);
        std::memcpy(&p.draw_list[i], listed.data() + sizeof(DrawItem) * from, sizeof(DrawItem));
    }
}

void draw_items(Game& g, bool object_pass) {
    ObjectPassState& p = g.objects;
    for (uint16_t i = 0; i < p.draw_count; ++i) {
        const DrawItem& item = p.draw_list[i];
        g.view.view_yaw = item.view_yaw;
        g.vector.vec_x = item.right;
        g.vector.vec_y = item.up;
        g.vector.vec_z = item.depth;
        g.view.near_limit = item.near_limit;
        g.draw.pen_colour = item.colour;
        set_view_angles(g);
        set_item_shift(g);
        fill_polygon(g, item.polygon, NearPolicy::object);
        if (object_pass) {
            p.objects_seen = 1;
        }
    }
}

void draw_target_marker(Game& g) {
    TargetState& t = g.targets;
    if (t.target_count == 0) {
        return;
    }
    if (t.target_count > target_table_size) {
        t.target_count = target_table_size;
    }
    // The count shrinks from frame to frame; a designation left beyond it starts over.
    if (t.target_index >= t.target_count) {
        t.target_index = 0;
    }
    const HeliState& h = g.heli;
    const ConstWords block = world_block(g);
    const uint16_t at = t.target_table[t.target_index];
    const int16_t dx = sub16(block.read(at), h.heli_x);
    const int16_t dy = sub16(block.read(uint32_t{at} + 1), eye_height(g));
    const int16_t dz = sub16(block.read(uint32_t{at} + 2), h.heli_z);

    // Placed by the ground distance, which stays in vec_length for the cockpit to show.
    const ViewPosition p = place_object(g, dx, 0, dz);
    g.vector.vec_x = p.right;
    g.vector.vec_y = dy;
    g.vector.vec_z = p.depth;
    set_view_angles(g);
    rotate_point(g, 0, 0, 0);
    if (p.depth == 0) {
        drop_target(t);
        return;
    }
    // The item shift of a banked picture, here also worked out on a level one.
    const int32_t column = saturate16(int32_t{p.right} * 256 / p.depth);
    g.view.item_shift = saturate16(int32_t{h.cyclic_pitch} + column * h.bank / 160);
    g.view.edge_from = {g.view.view_x, g.view.view_y, g.view.view_z};
    g.view.edge_to = g.view.edge_from;
    if (!project_edge(g)) {
        drop_target(t);
        return;
    }
    const uint16_t x = g.draw.x1;
    const uint16_t y = g.draw.y1;
    if (x < marker_left || x > marker_right || y < marker_top || y > marker_bottom) {
        drop_target(t);
        return;
    }
    const uint8_t seen = video::read_pixel(g, x, y);
    if (seen == g.roles.panel || seen == cloud_white) {
        drop_target(t);
        return;
    }
    WorldViewRecord& record = g.world_view;
    record.marker_drawn = 1;
    record.marker_x = x;
    record.marker_y = y;
    video::outline_rect(g, x - marker_half_width, y - marker_half_height, x + marker_half_width,
                        y + marker_half_height, marker_colour);
}

}  // namespace world
