/*
 * Allocates a basket sprite, hands it to the autorelease pool on success and deletes it on
 * failure.
 */
#include "games/placing/FerrisWheel/SpriteBasket.h"

#include <new>

SpriteBasket* SpriteBasket::create(const std::string& file) {
    SpriteBasket* basket = new (std::nothrow) SpriteBasket();
    if (basket && basket->initWithFile(file)) {
        basket->autorelease();
        return basket;
    }
    delete basket;
    return nullptr;
}
