/*
 * Tests a list of scene objects shared by reference count. pushBack raises an object's refCount,
 * and removeCurrent lowers it and deletes the object at zero. sweep drops objects marked dead and
 * deletes them once no other list holds them. Each list also keeps a cursor, which first, next,
 * pushBack and the insert calls move and which saveCursor and restoreCursor keep across a nested
 * walk. Counted adds one to a caller-owned int in its destructor, so each test can see exactly
 * when the last list lets go.
 */
#include "gfx/object_list.h"
#include "gfx/scene_object.h"

#include <gtest/gtest.h>

namespace {

struct Counted final : gfx::SceneObject {
    explicit Counted(int& destroyed) : destroyed_(destroyed) {}
    ~Counted() override { ++destroyed_; }
    // The referenced counter must outlive every list that still holds the object.
    int& destroyed_;
};

TEST(ObjectList, SharedObjectDiesWithItsLastList)
{
    int destroyed = 0;
    auto* object = new Counted(destroyed);
    gfx::ObjectList a, b;
    a.pushBack(object);
    b.pushBack(object);
    EXPECT_EQ(object->refCount, 2);
    a.first();
    // removeCurrent returns the object while another list still holds it. It returns nullptr when
    // that removal was the last hold and deleted the object.
    EXPECT_EQ(a.removeCurrent(), object);
    EXPECT_EQ(object->refCount, 1);
    EXPECT_EQ(destroyed, 0);
    b.first();
    EXPECT_EQ(b.removeCurrent(), nullptr);
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectList, DeadObjectLivesUntilItsLastListSweeps)
{
    int destroyed = 0;
    auto* object = new Counted(destroyed);
    gfx::ObjectList a, b;
    a.pushBack(object);
    b.pushBack(object);
    // Marking dead deletes nothing by itself. Sweeping list a only drops the entry there, and
    // deletion waits for the sweep of b, the last list holding the object.
    object->dead = true;
    a.sweep();
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(b.firstObject(), object);
    b.sweep();
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectList, CursorAtTheEdges)
{
    int destroyed = 0;
    gfx::ObjectList list;
    // On an empty list, firstObject, next and removeCurrent return null or false and change
    // nothing.
    EXPECT_EQ(list.firstObject(), nullptr);
    EXPECT_FALSE(list.next());
    EXPECT_EQ(list.removeCurrent(), nullptr);

    auto* only = new Counted(destroyed);
    list.pushBack(only);
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.current(), only);
    // Stepping past the only element leaves the cursor on null. pushBack then puts the cursor on
    // the newly added element.
    EXPECT_FALSE(list.next());
    EXPECT_EQ(list.current(), nullptr);

    auto* second = new Counted(destroyed);
    list.pushBack(second);
    EXPECT_EQ(list.current(), second);
    // This deletes second, which only this list held, while only stays in the list.
    list.removeCurrent();
    EXPECT_EQ(list.current(), nullptr) << "removing the last element leaves no cursor";
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectList, InsertionNextToTheCursorKeepsItInPlace)
{
    int destroyed = 0;
    gfx::ObjectList list;
    Counted* items[4];
    for (auto*& item : items)
        item = new Counted(destroyed);
    list.pushBack(items[0]);
    list.pushBack(items[2]);
    // Both inserts go next to the cursor and leave it on items[2], which gives the order 0, 1, 2,
    // 3.
    list.insertBefore(items[1]); // cursor on items[2]
    EXPECT_EQ(list.current(), items[2]);
    list.insertAfter(items[3]);
    std::vector<gfx::SceneObject*> order;
    for (gfx::SceneObject* o = list.firstObject(); o; o = list.nextObject())
        order.push_back(o);
    EXPECT_EQ(order, (std::vector<gfx::SceneObject*>{items[0], items[1], items[2], items[3]}));

    // Without a cursor both insert at the front and leave the cursor there.
    auto* front = new Counted(destroyed);
    list.insertAfter(front);
    EXPECT_EQ(list.firstObject(), front);
}

TEST(ObjectList, SweepOfAnAllDeadListEmptiesItOnce)
{
    int destroyed = 0;
    gfx::ObjectList list, other;
    auto* shared = new Counted(destroyed);
    other.pushBack(shared);
    list.pushBack(shared);
    for (int i = 0; i < 5; ++i)
        list.pushBack(new Counted(destroyed));
    // Sweeping deletes the five objects that only this list held. The shared one is just marked
    // dead and dies on the other list's sweep, bringing the count to 6.
    list.markAllDead();
    list.sweep();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(destroyed, 5);
    EXPECT_TRUE(shared->dead);
    other.sweep();
    EXPECT_EQ(destroyed, 6);
}

TEST(ObjectList, SavedCursorSurvivesANestedWalk)
{
    int destroyed = 0;
    gfx::ObjectList list;
    Counted* items[3];
    for (auto*& item : items) {
        item = new Counted(destroyed);
        list.pushBack(item);
    }
    // The cursor is put on items[1]. The nested walk moves it, and restoreCursor brings it back.
    list.first();
    list.next();
    list.saveCursor();
    int seen = 0;
    for (gfx::SceneObject* o = list.firstObject(); o; o = list.nextObject())
        ++seen;
    list.restoreCursor();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(list.current(), items[1]);
}

} // namespace
