/*
 * Turns gathered boxes into a tiled Detour mesh. build_detour_mesh derives one Recast
 * configuration and a grid of tiles from the settings and the geometry's bounds, has several
 * threads run build_tile over the jobs, then adds the finished tiles on the calling thread and
 * sets up the query. The threads share the grid, which they only read, and an atomic counter; each
 * job is written by the one thread that drew its index. Tile data belongs to its job until addTile
 * succeeds, and to the Detour mesh from then on.
 */
#include "platform/navigation/nav_mesh_builder.hpp"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/navigation/detour_mesh.hpp"

namespace st {
namespace {

// Detour's own limit: dtCreateNavMeshData refuses polygons with more corners.
constexpr int max_verts_per_polygon = 6;
constexpr int max_build_threads = 8;

/// One tile's place on the grid and the Detour data built for it (empty: nothing walkable).
struct TileJob {
    int tx = 0, tz = 0;
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

/// What every tile shares: the geometry and the Recast settings.
struct TileGrid {
    const NavGeometry& geometry;
    rcConfig base{};
    float tile_world = 32.0f;
    glm::vec3 origin{0.0f};
    int default_area = nav_area_walkable;
    float walkable_cos = 0.7f;  // a face whose upward normal has at least this height is walkable
};

// Converts metres to whole cells, rounding so that walkers never get less room than asked: height
// and radius go up, climb goes down. With the default settings the height is 18 cells, the radius
// 1, and a climb of 0.25 m becomes 2 cells, so 0.2 m in effect.
rcConfig base_config(const NavMeshBuildSettings& s, const NavGeometry& g) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = max_verts_per_polygon;
    // Rounded up to whole cells, so tiles come out slightly wider than asked: 32 m in cells of 0.3
    // m gives 107 cells, 32.1 m.
    cfg.tileSize = std::max(8, static_cast<int>(std::ceil(s.tileSize / cfg.cs)));
    // The border shows each tile the ground just past its edge, so eroding by the radius does not
    // treat the tile's edge as a wall. A radius of 1 cell gives a border of 4 and a field of 107 +
    // 8 = 115 cells a side.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // A metre to spare below and above. The x and z bounds differ by tile and are filled in by
    // build_tile.
    cfg.bmin[1] = g.bounds_min.y - 1.0f;
    cfg.bmax[1] = g.bounds_max.y + 1.0f;
    return cfg;
}

/// Adds each box to the height field as solid columns, one per cell whose middle it covers: the
/// ground under a box is inside it, not under a roof. A column's top is walkable when the face
/// it ends in is no steeper than the agents may walk.
void rasterize_solids(rcContext& ctx, rcHeightfield& hf, const std::vector<const NavSolidBox*>& solids,
                      float walkable_cos, int merge_threshold) {
    // The greatest height a span can store. Tops are cut off here, which keeps the casts to
    // unsigned short below in range.
    const float top_y = hf.bmin[1] + static_cast<float>(RC_SPAN_MAX_HEIGHT) * hf.ch;
    for (const NavSolidBox* box : solids) {
        const glm::vec3 r = box->reach();
        // The box's reach only narrows the cells to try, clamped to the field; vertical_span then
        // decides for each cell's middle.
        const int x0 = std::max(0, static_cast<int>(std::floor((box->center.x - r.x - hf.bmin[0]) / hf.cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box->center.x + r.x - hf.bmin[0]) / hf.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((box->center.z - r.z - hf.bmin[2]) / hf.cs)));
        const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box->center.z + r.z - hf.bmin[2]) / hf.cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                float bottom = 0, top = 0;
                glm::vec3 normal(0, 1, 0);
                const float wx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs;
                const float wz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
                if (!box->vertical_span(wx, wz, bottom, top, normal)) continue;
                bottom = std::max(bottom, hf.bmin[1]);
                top = std::min(top, top_y);
                // The column lies wholly below or above the field.
                if (top <= bottom) continue;
                const auto low = static_cast<unsigned short>(std::floor((bottom - hf.bmin[1]) / hf.ch));
                // Rounded outwards, so even a thin box fills a cell: with cells 0.1 m high, a
                // column from 0.42 to 0.47 m above the field's floor becomes the span 4 to 5.
                const auto high = static_cast<unsigned short>(std::max<float>(low + 1, std::ceil((top - hf.bmin[1]) / hf.ch)));
                // Recast merges overlapping spans of a cell. When their tops are within
                // `merge_threshold` cells of each other, a walkable mark on either one survives
                // the merge.
                rcAddSpan(&ctx, hf, x, z, low, high, normal.y >= walkable_cos ? RC_WALKABLE_AREA : RC_NULL_AREA,
                          merge_threshold);
            }
        }
    }
}

/// Gives the walkable spans of the height field their areas: the first box (not-walkable boxes
/// first) that holds a span's top decides; outside every box the default area; area 0 is dropped.
void apply_area_boxes(rcHeightfield& hf, const std::vector<const NavAreaBox*>& boxes, int default_area) {
    for (int z = 0; z < hf.height; ++z) {
        for (int x = 0; x < hf.width; ++x) {
            const float wx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs;
            const float wz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
            for (rcSpan* s = hf.spans[x + z * hf.width]; s; s = s->next) {
                // Too steep already: no box can make it walkable again.
                if (s->area == RC_NULL_AREA) continue;
                const glm::vec3 top(wx, hf.bmin[1] + static_cast<float>(s->smax) * hf.ch, wz);
                int area = default_area;
                for (const NavAreaBox* box : boxes)
                    if (box->contains(top)) {
                        area = box->area;
                        break;
                    }
                s->area = area <= nav_area_not_walkable ? RC_NULL_AREA : static_cast<unsigned int>(area);
            }
        }
    }
}

/// The Recast pipeline for one tile; leaves `job.data` empty when nothing there is walkable.
void build_tile(const TileGrid& grid, TileJob& job) {
    const NavGeometry& g = grid.geometry;
    // A copy, because the bounds set below are this tile's own while other threads read the shared
    // one.
    rcConfig cfg = grid.base;
    const float x0 = grid.origin.x + static_cast<float>(job.tx) * grid.tile_world;
    const float z0 = grid.origin.z + static_cast<float>(job.tz) * grid.tile_world;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // With the default settings the border is 4 × 0.3 = 1.2 m, so the first tile samples from 1.2
    // m before the origin to 33.3 m past it.
    cfg.bmin[0] = x0 - border;
    cfg.bmin[2] = z0 - border;
    cfg.bmax[0] = x0 + grid.tile_world + border;
    cfg.bmax[2] = z0 + grid.tile_world + border;

    std::vector<const NavSolidBox*> solids;
    for (const NavSolidBox& b : g.solids) {
        // Only the plan is compared: the field's height already covers the whole geometry.
        const glm::vec3 r = b.reach();
        if (b.center.x + r.x >= cfg.bmin[0] && b.center.x - r.x <= cfg.bmax[0] && b.center.z + r.z >= cfg.bmin[2] &&
            b.center.z - r.z <= cfg.bmax[2])
            solids.push_back(&b);
    }
    if (solids.empty()) return;
    std::vector<const NavAreaBox*> boxes;
    for (int pass = 0; pass < 2; ++pass)  // not-walkable boxes first: they win where boxes overlap
        for (const NavAreaBox& b : g.areas) {
            // Pass 0 takes the boxes of area 0 and pass 1 the others; within a pass the geometry's
            // order stands, and apply_area_boxes stops at the first match.
            if ((b.area == nav_area_not_walkable) != (pass == 0)) continue;
            // The reach is a rectangle in plan: its y is the world's z.
            if (b.reach_max.x >= cfg.bmin[0] && b.reach_min.x <= cfg.bmax[0] && b.reach_max.y >= cfg.bmin[2] &&
                b.reach_min.y <= cfg.bmax[2])
                boxes.push_back(&b);
        }
    // With default area 0, ground is walkable only inside a box that says so. If no such box
    // reaches this tile, the whole pipeline would yield nothing.
    if (grid.default_area == nav_area_not_walkable && std::none_of(boxes.begin(), boxes.end(), [](const NavAreaBox* b) {
            return b->area != nav_area_not_walkable;
        }))
        return;  // nothing can be walkable here

    // Logging and timers are off.
    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // The chain stops at the first failed allocation, so rcCreateHeightfield never receives a null
    // field. The rc free functions at the end accept null, so a single way out serves every case.
    bool ok = hf && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        rasterize_solids(ctx, *hf, solids, grid.walkable_cos, cfg.walkableClimb);
        // First: ground dropped here costs nothing in the steps that follow (the filters pass
        // over spans that are not walkable, and compacting leaves them out).
        apply_area_boxes(*hf, boxes, grid.default_area);
        // This filter can make a low obstacle walkable when the ground beneath it is, so it comes
        // before the two that drop ledges and places without headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        // Each step reads what the one before it built, and the first failure leaves the tile
        // without data. Monotone regions need no distance field, so none is built after the
        // erosion.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
             rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
             rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    // Detour refers to a tile's vertices by 16-bit numbers, so a tile with more than they can hold
    // is left out.
    if (ok && pmesh->npolys > 0 && pmesh->nverts < 0xffff) {
        // A query filter accepts a polygon only if its flags share a bit with the filter's include
        // flags. Recast leaves the flags at 0, which would shut every agent out.
        for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = nav_flags_of_area(pmesh->areas[i]);
        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        // Taken back from whole cells to metres, so Detour works with the sizes the ground was
        // really filtered by: a climb of 0.2 m, not 0.25.
        params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
        params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
        params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
        params.tileX = job.tx;
        // Detour calls the grid's second axis y; here it runs along z.
        params.tileY = job.tz;
        // The polygon mesh's bounds are the tile without its border, as Detour needs them; those
        // in `cfg` still include it.
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        if (dtCreateNavMeshData(&params, &job.data, &job.size)) job.polygons = pmesh->npolys;
    }
    rcFreePolyMeshDetail(dmesh);
    rcFreePolyMesh(pmesh);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(hf);
}

// The fewest bits that can number `count` things: 1 needs 0 bits, 4 needs 2 and 6 needs 3.
int bits_for(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

std::unique_ptr<DetourMesh> build_detour_mesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                              NavMeshBuildReport& report) {
    const auto started = std::chrono::steady_clock::now();
    report = NavMeshBuildReport{};
    report.input_boxes = static_cast<int>(geometry.solids.size());
    // Turned away before anything is divided by the cell sizes. The report then holds just the
    // number of input boxes.
    if (geometry.empty() || settings.cellSize <= 0 || settings.cellHeight <= 0) return nullptr;

    TileGrid grid{geometry};
    grid.base = base_config(settings, geometry);
    // From the rounded tile size, so that neighbouring tiles meet on whole cells.
    grid.tile_world = static_cast<float>(grid.base.tileSize) * grid.base.cs;
    grid.origin = geometry.bounds_min;
    grid.default_area = settings.defaultArea;
    grid.walkable_cos = std::cos(settings.agentMaxSlope * 3.14159265f / 180.0f);
    // At least one tile, even for geometry without extent. A world 70 m wide with tiles of 32.1 m
    // needs 3.
    const int tiles_x = std::max(1, static_cast<int>(std::ceil((geometry.bounds_max.x - grid.origin.x) / grid.tile_world)));
    const int tiles_z = std::max(1, static_cast<int>(std::ceil((geometry.bounds_max.z - grid.origin.z) / grid.tile_world)));

    std::vector<TileJob> jobs;
    for (int tz = 0; tz < tiles_z; ++tz)
        for (int tx = 0; tx < tiles_x; ++tx) jobs.push_back(TileJob{tx, tz});
    // Tiles are independent: built side by side, then added in grid order, so the mesh is the
    // same whatever the number of threads.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // `next++` hands each index to one thread only. `jobs` must not grow from here on, since
        // the threads hold references into it.
        for (size_t i = next++; i < jobs.size(); i = next++) build_tile(grid, jobs[i]);
    };
    // hardware_concurrency may answer 0 when it cannot tell, hence the lower bound.
    const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, max_build_threads);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 3 jobs on 8 threads start 2 more.
    for (unsigned i = 1; i < std::min<size_t>(threads, jobs.size()); ++i) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    int most_polygons = 1;
    for (const TileJob& j : jobs) most_polygons = std::max(most_polygons, j.polygons);
    const int tile_bits = bits_for(tiles_x * tiles_z);
    auto mesh = std::make_unique<DetourMesh>();
    mesh->agent_radius = settings.agentRadius;
    mesh->agent_height = settings.agentHeight;
    dtNavMeshParams params{};
    rcVcopy(params.orig, &grid.origin.x);
    params.tileWidth = params.tileHeight = grid.tile_world;
    // 6 tiles take 3 bits: room for 8 tiles, with 19 bits left for up to 524288 polygons in each.
    // With 32-bit references the remaining 10 bits hold the salt, the fewest dtNavMesh::init
    // accepts.
    params.maxTiles = 1 << tile_bits;
    params.maxPolys = 1 << (22 - tile_bits);  // a polygon reference has 22 bits for tile and polygon
    mesh->mesh = dtAllocNavMesh();
    bool ok = mesh->mesh && most_polygons <= params.maxPolys && dtStatusSucceed(mesh->mesh->init(&params));
    for (TileJob& j : jobs) {
        if (!j.data) continue;
        // DT_TILE_FREE_DATA hands the data to the mesh, but only if the tile is added; otherwise
        // it is still the job's and is freed below, as is every tile's when `ok` is false.
        if (ok && dtStatusSucceed(mesh->mesh->addTile(j.data, j.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            ++report.tiles;
            report.polygons += j.polygons;
        } else {
            dtFree(j.data);
        }
    }
    report.build_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!ok || report.tiles == 0) return nullptr;
    mesh->query = dtAllocNavMeshQuery();
    // A search may use 2048 nodes; one that runs out ends with a partial path. On failure `mesh`
    // goes out of scope and its destructor frees what was allocated.
    if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->mesh, 2048))) return nullptr;
    return mesh;
}

DetourMesh::DetourMesh() = default;

DetourMesh::~DetourMesh() {
    // The query refers to the mesh, so it goes first. Both calls accept null, as when a build
    // stops halfway.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

dtPolyRef DetourMesh::nearest(const glm::vec3& point, const glm::vec3& half_extents, unsigned short include_flags,
                              glm::vec3& on_mesh) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(include_flags);
    dtPolyRef ref = 0;
    float found[3] = {point.x, point.y, point.z};
    // Finding no polygon is still a success to Detour, with `ref` 0; `on_mesh` then keeps the
    // caller's value.
    if (dtStatusFailed(query->findNearestPoly(dt_ptr(point), dt_ptr(half_extents), &filter, &ref, found))) return 0;
    if (ref) on_mesh = dt_vec(found);
    return ref;
}

}  // namespace st
