// A Bullet concave shape over a TriangleGrid: Bullet's sweeps, contacts and rigid-body collisions
// ask it for the triangles in a box, as they would a triangle-mesh tree, without the tree's cost
// of building.
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/private/TriangleGrid.h"

namespace ew {

class GridMeshShape : public btConcaveShape {
public:
    GridMeshShape(const physics_detail::TriangleGrid& grid, const std::vector<float>& vertices,
                  const std::vector<int>& indices)
        : grid_(grid), vertices_(vertices), indices_(indices) {
        m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    }

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        Vector3 lo = grid_.boundsMin(), hi = grid_.boundsMax();
        btTransformAabb(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z), getMargin(), t, aabbMin, aabbMax);
    }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        grid_.ForEachInBox(Vector3(aabbMin.x(), aabbMin.y(), aabbMin.z()), Vector3(aabbMax.x(), aabbMax.y(), aabbMax.z()),
                           [&](int tri) {
                               btVector3 corners[3];
                               for (int i = 0; i < 3; ++i) {
                                   const float* p = &vertices_[static_cast<std::size_t>(indices_[tri * 3 + i]) * 3];
                                   corners[i].setValue(p[0], p[1], p[2]);
                               }
                               callback->processTriangle(corners, 0, tri);
                           });
    }

    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setValue(0, 0, 0); }
    // the object's scale is baked into the vertices when the shape is built
    void setLocalScaling(const btVector3& scaling) override { scaling_ = scaling; }
    const btVector3& getLocalScaling() const override { return scaling_; }
    const char* getName() const override { return "GridMesh"; }

private:
    const physics_detail::TriangleGrid& grid_;
    const std::vector<float>& vertices_;
    const std::vector<int>& indices_;
    btVector3 scaling_{1, 1, 1};
};

}  // namespace ew
