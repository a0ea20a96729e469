#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

namespace engine {

class Action;
class ActionManager;
class Director;
class EventDispatcher;
class PhysicsBody;
class Scene;
class Scheduler;
class Touch;
class RenderContext;

/// Key under which a node's own per-frame update is scheduled.
inline constexpr const char* kUpdateKey = "update";

/// A node of the scene tree. Children are kept in order of local z, then order of adding; that
/// order is the drawing order and, reversed, the touch order. Child coordinates are the parent's
/// content space with its origin at the lower-left corner.
///
/// Actions, timers and listeners of a node that is not in the running scene wait and start when
/// it enters. Removing a node with clean-up stops those of the node and all its descendants.
class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    ENGINE_CREATE_FUNC(Node)
    ~Node() override;

    /// Builds the node; subclasses chain to it. Returning false makes `create` give null.
    virtual bool init();

    // --- Tree ---------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// First child in child order with the tag, or null.
    Node* getChildByTag(int tag) const;
    /// First child in child order with the name, or null.
    Node* getChildByName(const std::string& name) const;
    /// Children in child order (z, then arrival).
    const Vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    /// The scene this node is in, or null.
    Scene* getScene() const;

    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with the tag (one per call).
    void removeChildByTag(int tag, bool cleanup = true);
    /// Removes the first child with the name (one per call).
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    /// Order of adding among siblings of equal z; larger means added later.
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    /// A counted object kept (retained) by the node.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // --- Transform ----------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    /// Anchor in content-size units; values outside 0..1 are allowed.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    /// When set (layers and scenes), the position is the lower-left corner whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// Uniform scale (the x scale).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Rotation in clockwise degrees, unbounded.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    /// Transform from this node's content space to its parent's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    /// Axis-aligned box of the transformed content rectangle, in the parent's space.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- Appearance ---------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    /// Visible and every ancestor visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity);
    /// The node's own opacity (exact byte).
    uint8_t getOpacity() const { return _realOpacity; }
    /// Own opacity combined with the ancestors' where cascading is on.
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    /// Off by default: children keep their own opacity/colour unless switched on.
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    /// Recomputes displayed opacity/colour from the parent's displayed values.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Life cycle ---------------------------------------------------------------------------
    /// Called when the node enters the running scene; subclasses chain to it. Resumes the node's
    /// timers, actions and listeners, then enters the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the running scene; pauses its timers, actions and listeners.
    virtual void onExit();
    /// Stops the node's actions, timers and listeners, and those of its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- Actions ------------------------------------------------------------------------------
    /// Runs the action on this node; it starts at the next action tick of the running scene.
    Action* runAction(Action* action);
    /// Stops this node's actions only (children keep theirs).
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Timers -------------------------------------------------------------------------------
    /// Calls `update(dt)` every frame, lower priorities first. Scheduling it again changes nothing.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// Per-frame hook for `scheduleUpdate`.
    virtual void update(float dt);
    /// One timer per key: a first call one interval (or `delay`) after scheduling, then every
    /// interval; `repeat` further calls after the first (kRepeatForever for no end); interval 0 is
    /// every frame. Scheduling a live key again only changes its interval.
    void schedule(std::function<void(float)> callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key);
    /// One call after `delay`.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    /// Safe from inside the timer's own callback.
    void unschedule(const std::string& key);
    /// Every timer of this node, its per-frame update included.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    /// Pauses the node's own update, timers, actions and skeleton clock (not its children's);
    /// its listeners stay live.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // --- Physics ------------------------------------------------------------------------------
    /// Attaches a physics body (retained) in place of the one before, which is detached and
    /// leaves its world; null only detaches. The body is in the physics world of the node's
    /// scene while the node is in that scene: it joins when the node enters and leaves, with its
    /// joints, when the node is removed (a scene that is pushed over keeps its bodies and joints).
    /// A body already attached to another node is refused.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }

    // --- Drawing ------------------------------------------------------------------------------
    /// Draws this node's own content in its content space (the renderer has set the transform).
    virtual void draw(RenderContext& context);
    /// Draws the node and its children in child order: negative-z children first, then the
    /// node's own `draw`, then the others. Hidden nodes are skipped with their subtree.
    virtual void visit(RenderContext& context);
    /// Draws the node (its own transform, not its parent's) into the render texture between
    /// that texture's `begin` and `end`; logs and draws nothing when none is open. Subclasses
    /// that override `visit(RenderContext&)` add `using Node::visit;` to keep this one.
    void visit();

    /// Sees every node `visit` walks through; the renderer installs one to keep its transform
    /// and opacity state. One for the whole process; null for none.
    class VisitObserver {
    public:
        virtual ~VisitObserver() = default;
        /// Before a visible node's own draw and its children.
        virtual void willVisit(RenderContext& context, Node& node) = 0;
        /// After the node's subtree.
        virtual void didVisit(RenderContext& context, Node& node) = 0;
    };
    static void setVisitObserver(VisitObserver* observer);
    static VisitObserver* getVisitObserver();

    /// A readable one-line description for logs and test messages.
    virtual std::string getDescription() const;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    Node();
    void sortAllChildren() const;
    void childrenChanged();
    void detachChild(Node* child, long index, bool cleanup);
    void insertChild(Node* child, int z);
    void setParent(Node* parent) { _parent = parent; }

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;
    bool _ignoreAnchor = false;

    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    PhysicsBody* _physicsBody = nullptr;

    mutable Vector<Node*> _children;
    mutable bool _reorderDirty = false;
    Node* _parent = nullptr;

    bool _visible = true;
    bool _running = false;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;
};

/// Repeat count meaning "no end".
inline constexpr unsigned int kRepeatForever = 0xFFFFFFFEu;

}  // namespace engine
