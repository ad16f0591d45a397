/*
 * Builds the draw requests and hands back their tasks without looking at the reply's code. The two
 * fortune calls are plain functions, not coroutines, so their session fields are read when they
 * are called.
 */
#include "api/BaseApi.h"

engine::Task<Contract::OmikujiData> BaseApi::FortuneDraw() {
    return GenericMethodApi<Contract::OmikujiData>("fortune/draw/", SessionFields());
}

engine::Task<Contract::OmikujiIsDrawData> BaseApi::ExecuteOmikujiIsDrawAsync() {
    return GenericMethodApi<Contract::OmikujiIsDrawData>("fortune/isDraw/", SessionFields());
}

engine::Task<void> BaseApi::RegisterLoginToken() {
    engine::Task<Contract::OmikujiData> sent =
        GenericMethodApi<Contract::OmikujiData>("login/registerLoginToken", {});
    co_await sent;
}
