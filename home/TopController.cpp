/*
 * Gives TopView a task to start that carries no work.
 */
#include "home/TopController.h"

namespace Top {

engine::Task<void> TopController::Execute() {
    co_return;
}

}  // namespace Top
