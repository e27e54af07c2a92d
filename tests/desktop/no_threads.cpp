// SPDX-License-Identifier: MIT
// Preloaded into a program, makes every new thread fail as it does where the
// process limit is reached (ulimit -u), for any user.

#include <cerrno>

#include <pthread.h>

extern "C" int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)
{
    return EAGAIN;
}
