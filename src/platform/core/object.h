#pragma once
// Base of everything the scene owns (objects and components) and the Ref<T>
// handle that empties when its target is destroyed. A Ref shares a tiny life
// token with its target instead of owning it, so holding a Ref never keeps a
// destroyed object alive and never dangles.

#include <memory>
#include <string>

namespace eng {

class Object;

struct LifeToken {
  Object* target = nullptr;  // null once the object is destroyed
};

class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->target = nullptr; }

  // True once Destroy has taken effect; the memory may still be alive until
  // the end of the frame, but nothing may use it.
  bool IsDestroyed() const { return token_->target == nullptr; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  // Engine use only: Destroy() calls this after the last handler ran.
  void MarkDestroyed() { token_->target = nullptr; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target && !target->IsDestroyed()) {
      token_ = target->lifeToken();
      ptr_ = target;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_ && token_->target ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() {
    token_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace eng
